/*
 * Records how a tree of scene objects looks and writes it back later. Taking one walks the first
 * two children of the FaceManager's object, parents before children, into a flat list, and copies
 * the worn register, five offsets and the camera colour beside it. Restoring goes through that
 * list in the same order. A snapshot taken without a FaceManager stays invalid, and restoring it
 * changes nothing.
 */
#include "src/randomizer/portrait_snapshot.h"

#include "engine/ui/camera.h"
#include "src/portrait/face_manager.h"

using namespace engine;

PortraitSnapshot PortraitSnapshot::take() {
  PortraitSnapshot s;
  FaceManager* fm = FaceManager::Instance();
  if (!fm) return s;
  s.valid_ = true;
  // The background (child 0) and the portrait (child 1); the tutorial and the effects holder
  // keep their own state.
  for (std::size_t i : {std::size_t{0}, std::size_t{1}}) s.add(fm->gameObject()->child(i));
  s.worn_ = fm->xtraStuff;
  s.offsets_[0] = fm->HorzEye;
  s.offsets_[1] = fm->VertEye;
  s.offsets_[2] = fm->VertNose;
  s.offsets_[3] = fm->VertLip;
  s.offsets_[4] = fm->VertEB;
  if (Camera* c = Camera::main()) s.camera_ = c->backgroundColor();
  return s;
}

void PortraitSnapshot::add(GameObject* o) {
  if (!o) return;
  Entry e;
  e.object = o;
  e.active = o->activeSelf();
  const RectTransform& t = o->transform();
  e.position = t.anchoredPosition();
  e.size = t.sizeDelta();
  e.rotation = t.localEulerAngles();
  e.scale = t.localScale();
  if (const auto* image = o->getComponent<Image>()) {
    e.hasImage = true;
    e.sprite = image->sprite();
    e.color = image->color();
  }
  // The parent is stored before the walk goes down, so restoring also reaches it before its
  // children; e is moved from here and must not be read afterwards.
  entries_.push_back(std::move(e));
  for (std::size_t i = 0; i < o->childCount(); ++i) add(o->child(i));
}

void PortraitSnapshot::restore() const {
  FaceManager* fm = FaceManager::Instance();
  if (!valid_ || !fm) return;
  for (const Entry& e : entries_) {
    GameObject* o = e.object.get();
    if (!o) continue;
    o->setActive(e.active);
    RectTransform& t = o->transform();
    t.setAnchoredPosition(e.position);
    t.setSizeDelta(e.size);
    t.setLocalEulerAngles(e.rotation);
    t.setLocalScale(e.scale);
    if (auto* image = e.hasImage ? o->getComponent<Image>() : nullptr) {
      if (image->sprite() != e.sprite) image->setSprite(e.sprite);
      image->setColor(e.color);
    }
  }
  // The whole register is replaced: items registered since drop out, and items removed since are
  // listed again.
  fm->xtraStuff = worn_;
  fm->HorzEye = offsets_[0];
  fm->VertEye = offsets_[1];
  fm->VertNose = offsets_[2];
  fm->VertLip = offsets_[3];
  fm->VertEB = offsets_[4];
  if (Camera* c = Camera::main()) c->setBackgroundColor(camera_);
}
