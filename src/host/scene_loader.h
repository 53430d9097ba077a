// Scene files: JSON read, checked in full against the component tables, then instantiated.
#pragma once
#include <string>
#include <vector>

namespace tobira {

class Host;

// Loads content/scenes/NAME.json into the host. Every problem is a ContentError naming the file,
// the object and the field; when there is any, nothing of the scene is created.
void loadSceneFile(Host& host, const std::string& sceneName);

// Checks every scene file of a content folder and every asset they name. Returns one line per
// problem ("FILE: object NAME: field F: ..."); empty when the content is sound.
std::vector<std::string> validateContent(const std::string& contentDir);

}  // namespace tobira
