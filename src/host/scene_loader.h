// Scene files: JSON read, checked in full against the component tables, then instantiated.
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "host/phone_fit.h"

namespace tobira {

class Host;

// Loads content/scenes/NAME.json into the host. Every problem is a ContentError naming the file,
// the object and the field; when there is any, nothing of the scene is created.
void loadSceneFile(Host& host, const std::string& sceneName);

// The same from a scene file's text; `file` names it in every message.
void loadSceneText(Host& host, const std::string& file, const std::string& text);

// What a game expects of its content beyond the component tables; the host itself knows no game.
struct ContentRules {
  // The scene the game starts with; empty when none is asked for.
  std::string firstScene;
  // (component type, scene): code of that type loads the scene, so a scene holding such a
  // component needs that scene too.
  std::vector<std::pair<std::string, std::string>> loadsScene;
  // "Type.field" text fields holding an address the game opens; only http and https ones open.
  std::vector<std::string> addressFields;
  // The phone every scene is judged on (none by default), and the states of a scene to judge.
  PhoneRules phone;
  SceneTour tour;
};

// Checks every scene file of a content folder and every asset they name, and the rules. Returns one
// line per problem ("FILE: object NAME: field F: ..."); empty when the content is sound.
std::vector<std::string> validateContent(const std::string& contentDir, const ContentRules& rules = {});

}  // namespace tobira
