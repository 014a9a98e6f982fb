#include "ui/UIManager.h"

#include "platform/assets/ComponentRegistry.h"

namespace rs {

void UIManager::DeclareFields(FieldList<UIManager>& f) { f.Add("UISpacePanel", &UIManager::UISpacePanel); }

RS_REGISTER_COMPONENT(UIManager);

}  // namespace rs
