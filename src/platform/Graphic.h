#pragma once
// What every visible widget has: a colour (with alpha) and whether it catches
// the pointer.
#include "platform/Component.h"
#include "platform/Fields.h"
#include "platform/Math.h"

namespace rs {

class Graphic : public Component {
 public:
  static void DeclareFields(FieldList<Graphic>& f);

  Color color = Color::white();
  bool raycastTarget = true;  ///< takes pointer input (and blocks what lies below)
};

}  // namespace rs
