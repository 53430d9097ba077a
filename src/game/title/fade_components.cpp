// fadein, fadeout and IgnoreTouch.
#include "game/title/fade_components.h"

#include "host/error.h"

namespace tobira::game {
namespace {

// A fade time of 0 or less would give an opacity of infinity or NaN: refuse the scene instead.
void checkFadeTime(const Component& c, float fadetime) {
  if (fadetime > 0) return;
  throw ContentError(c.fieldPlace("fadetime") + ": must be greater than 0, got " + std::to_string(fadetime));
}

// Writing a colour would give an object without an image a flat rectangle the scene never drew.
void checkHasImage(const Component& c) {
  if (c.object().hasImage()) return;
  throw ContentError(c.objectPlace() + ": needs an image to fade");
}

void setOpacity(SceneObject image, float opacity) {
  Color c = image.color();
  c.a = opacity;
  image.setColor(c);
}

}  // namespace

TOBIRA_REGISTER_COMPONENT(fadein)
TOBIRA_REGISTER_COMPONENT(fadeout)
TOBIRA_REGISTER_COMPONENT(IgnoreTouch)

void fadein::bind(Binder<fadein>& b) {
  TOBIRA_PRIVATE_FIELD(b, fadein, image);
  TOBIRA_PRIVATE_FIELD(b, fadein, time);
  TOBIRA_FIELD(b, fadein, fadetime);
}

void fadein::create() {
  checkHasImage(*this);
  checkFadeTime(*this, fadetime);
}

void fadein::start() {
  time = fadetime;
  image = object();
}

void fadein::update() {
  time -= frameTime();
  setOpacity(image, time / fadetime);
}

void fadeout::bind(Binder<fadeout>& b) {
  TOBIRA_PRIVATE_FIELD(b, fadeout, image);
  TOBIRA_PRIVATE_FIELD(b, fadeout, time);
  TOBIRA_FIELD(b, fadeout, fadetime);
}

void fadeout::create() {
  checkHasImage(*this);
  checkFadeTime(*this, fadetime);
}

void fadeout::start() {
  time = 0;
  image = object();
}

void fadeout::update() {
  time += frameTime();
  setOpacity(image, time / fadetime);
}

void IgnoreTouch::bind(Binder<IgnoreTouch>&) {}

void IgnoreTouch::create() {
  object().letTapsThrough();
}

}  // namespace tobira::game
