/*
 * Builds a canvas with three hidden overlays once, then on each update polls the local ads and
 * review services and makes the overlays match what they report. Attach runs Build straight away,
 * because Update relies on the widgets Build stored. State flows from service to widget; button
 * clicks and the review timeout go back as close calls on the service. The last shown kind, second
 * and open state are remembered, so counters, log lines and countdown text change only on a
 * transition.
 */
#include "app/ServiceOverlays.h"

#include <cmath>
#include <string>

#include "platform/backends/local/LocalAds.h"
#include "platform/backends/local/LocalStoreReview.h"
#include "platform/core/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/SceneGraph.h"
#include "platform/scene/Time.h"
#include "platform/services/Services.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace rs {
namespace {

constexpr int kSortingOrder = 1000;  // above every scene's canvases

// The size is added to the span between the anchors: anchors {0, 0} to {1, 0} with size {0, 150}
// give a strip as wide as the parent and 150 high. The new object takes its parent's layer.
RectTransform* Widget(SceneGraph& world, const char* name, Transform& parent, Vector2 anchorMin, Vector2 anchorMax,
                    Vector2 pivot, Vector2 position, Vector2 size) {
  GameObject* go = world.CreateObject(name, &parent);
  go->SetLayer(parent.gameObject().layer());
  auto* rt = go->AddComponent<RectTransform>();
  rt->anchorMin = anchorMin;
  rt->anchorMax = anchorMax;
  rt->pivot = pivot;
  rt->anchoredPosition = position;
  rt->sizeDelta = size;
  // Comes after all the layout fields are set, so it works from the finished values.
  rt->Sync();
  return rt;
}

// With anchors and pivot in the middle, the position is the offset between the two centres, y
// upwards: 320 puts the ad title above the countdown at -40.
RectTransform* Centred(SceneGraph& world, const char* name, Transform& parent, Vector2 position, Vector2 size) {
  return Widget(world, name, parent, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, position, size);
}

Image* Fill(RectTransform* rt, Color color, bool blocksInput) {
  Image* image = rt->gameObject().AddComponent<Image>();
  image->color = color;
  image->raycastTarget = blocksInput;
  return image;
}

Text* Label(RectTransform* rt, const std::string& text, float size, Color color, bool bold = false) {
  Text* t = rt->gameObject().AddComponent<Text>();
  t->SetText(text);
  t->fontSize = size;
  t->color = color;
  t->bold = bold;
  // Text takes no touches, so one that lands on the word "Close" reaches the button's image behind
  // it.
  t->raycastTarget = false;
  return t;
}

// Null when no ads service is installed or it is of another type, so callers check. It is looked
// up on each use rather than kept.
LocalAds* StandInAds() { return dynamic_cast<LocalAds*>(Services::InstalledAds()); }

LocalStoreReview* StandInReview() { return dynamic_cast<LocalStoreReview*>(&Services::Review()); }

}  // namespace

ServiceOverlays* ServiceOverlays::Attach(SceneGraph& world) {
  GameObject* go = world.CreateObject("ServiceOverlays");
  world.DontDestroyOnLoad(go);
  Canvas* canvas = go->AddComponent<Canvas>();
  canvas->sortingOrder = kSortingOrder;
  auto* overlays = go->AddComponent<ServiceOverlays>();
  overlays->Build();
  return overlays;
}

void ServiceOverlays::Build() {
  SceneGraph& world = gameObject().world();
  Transform& root = transform();
  const Color white(1, 1, 1, 1);

  // The banner: a strip across the bottom, under the full-screen panels.
  RectTransform* strip = Widget(world, "Banner", root, {0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, 150});
  Fill(strip, Color(0.13f, 0.14f, 0.17f, 1), true);
  Label(Centred(world, "BannerText", strip->transform(), {0, 0}, {1000, 120}), "Banner ad  (stand-in)", 44,
        Color(0.85f, 0.87f, 0.9f, 1));
  banner = &strip->gameObject();

  // The full-screen ad: it takes every touch while it shows.
  RectTransform* panel = Widget(world, "AdPanel", root, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  Fill(panel, Color(0.03f, 0.03f, 0.05f, 0.96f), true);
  adTitle = Label(Centred(world, "AdTitle", panel->transform(), {0, 320}, {1000, 160}), "", 88, white, true);
  Label(Centred(world, "AdNote", panel->transform(), {0, 190}, {1000, 100}),
        "A stand-in: the ads service plays its video here", 38, Color(0.6f, 0.63f, 0.7f, 1));
  adCountdown = Label(Centred(world, "AdCountdown", panel->transform(), {0, -40}, {600, 260}), "", 200,
                      Color(1, 0.82f, 0.24f, 1), true);
  RectTransform* note = Centred(world, "AdRewardNote", panel->transform(), {0, -260}, {1000, 100});
  Label(note, "Watch to the end for your reward", 44, white);
  adRewardNote = &note->gameObject();
  RectTransform* close = Widget(world, "AdClose", panel->transform(), {1, 1}, {1, 1}, {1, 1}, {-40, -60}, {260, 120});
  Fill(close, Color(0.25f, 0.26f, 0.3f, 1), true);
  Label(Centred(world, "AdCloseText", close->transform(), {0, 0}, {260, 120}), "Close", 48, white, true);
  // The handler captures nothing and finds the service when clicked. It does not hide the panel
  // itself; Update does that once the service reports no ad on screen.
  close->gameObject().AddComponent<Button>()->onClick.Add([] {
    if (LocalAds* ads = StandInAds()) ads->CloseRewardedVideo();
  });
  adClose = &close->gameObject();
  panel->gameObject().SetActive(false);
  adPanel = &panel->gameObject();

  // The store's review dialog.
  RectTransform* dialog = Centred(world, "ReviewDialog", root, {0, 0}, {820, 600});
  Fill(dialog, Color(0.97f, 0.97f, 0.98f, 1), true);
  const Color ink(0.12f, 0.13f, 0.16f, 1);
  Label(Centred(world, "ReviewTitle", dialog->transform(), {0, 200}, {760, 110}), "Enjoying Runshot?", 64, ink, true);
  Label(Centred(world, "ReviewText", dialog->transform(), {0, 100}, {760, 80}), "Rate it on the store", 42,
        Color(0.35f, 0.37f, 0.42f, 1));
  Label(Centred(world, "ReviewStars", dialog->transform(), {0, -20}, {760, 140}), "★★★★★", 110,
        Color(1, 0.75f, 0.1f, 1));
  RectTransform* later = Centred(world, "ReviewLater", dialog->transform(), {0, -200}, {420, 120});
  Fill(later, Color(0.85f, 0.86f, 0.9f, 1), true);
  Label(Centred(world, "ReviewLaterText", later->transform(), {0, 0}, {420, 120}), "Not now", 46, ink, true);
  later->gameObject().AddComponent<Button>()->onClick.Add([] {
    if (LocalStoreReview* review = StandInReview()) review->CloseDialog();
  });
  dialog->gameObject().SetActive(false);
  reviewDialog = &dialog->gameObject();
  // Update counts a banner only when its active flag changes, so a strip left active here would
  // miss the count for a banner that is already loaded.
  banner->SetActive(false);
}

void ServiceOverlays::Update() {
  LocalAds* ads = StandInAds();
  const AdKind kind = ads ? ads->OnScreen() : AdKind::None;
  if (GameObject* panel = adPanel.Get()) {
    const bool show = kind != AdKind::None;
    // A change of kind counts as a new opening, even straight from an interstitial to a rewarded
    // video with no gap between.
    if (show && static_cast<int>(kind) != shownKind) {
      ++adPanelsShown;
      const bool rewarded = kind == AdKind::Rewarded;
      adTitle->SetText(rewarded ? "Rewarded video" : "Interstitial ad");
      adRewardNote->SetActive(rewarded);
      adClose->SetActive(rewarded);
      // Forgets the last number, so the new ad writes its countdown even if it starts on the
      // second the previous one stopped at.
      shownSeconds = -1;
      Log::Info(std::string("overlay: ") + (rewarded ? "rewarded video" : "interstitial") + " on screen");
    }
    // Stored while no ad shows too, so a later ad of the same kind counts as a new opening.
    shownKind = static_cast<int>(kind);
    if (panel->activeSelf() != show) panel->SetActive(show);
    if (show) {
      // Here show is true, which needs a service, so ads is not null. Rounding up makes 1.2
      // seconds left read as 2, and 0 appears only when no time remains.
      const int seconds = static_cast<int>(std::ceil(ads->SecondsLeft()));
      if (seconds != shownSeconds) {
        shownSeconds = seconds;
        adCountdown->SetText(std::to_string(seconds));
      }
    }
  }
  if (GameObject* strip = banner.Get()) {
    const bool show = ads && ads->IsBannerVisible();
    // The strip's own active flag serves as the remembered state, so each return after being
    // hidden counts again.
    if (strip->activeSelf() != show) {
      strip->SetActive(show);
      if (show) ++bannersShown;
    }
  }
  if (GameObject* dialog = reviewDialog.Get()) {
    LocalStoreReview* review = StandInReview();
    bool show = review && review->IsDialogShowing();
    if (show && !reviewOpen) {
      ++reviewDialogsShown;
      reviewOpenFor = 0.0f;
      Log::Info("overlay: review dialog on screen");
    }
    if (show) {
      // Unscaled time keeps the dialog's clock running when the game's time scale is zero. At 60
      // frames a second the 5 second limit is about 300 frames.
      reviewOpenFor += Time::unscaledDeltaTime();
      if (reviewOpenFor >= kReviewDialogSeconds) {
        review->CloseDialog();
        // Hides the dialog in this same frame and records it as closed, so a later request starts
        // a new count and a fresh timer.
        show = false;
      }
    }
    reviewOpen = show;
    if (dialog->activeSelf() != show) dialog->SetActive(show);
  }
}

}  // namespace rs
