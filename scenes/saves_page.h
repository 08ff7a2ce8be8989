#pragma once
// The saves tab of the dress-up menu: the page's save and import controls, the slot list
// with its slot-button template, and the templates of the load panel, the new-portrait
// panel and the notes editor (docs/menu-layout.md has the tree with every name).

class SaveManager;
namespace engine {
class GameObject;
}

namespace scenes {

// Fills `page` (the saves tab's page) and gives `sm` its templates.
void buildSavesPage(SaveManager* sm, engine::GameObject* page);

}  // namespace scenes
