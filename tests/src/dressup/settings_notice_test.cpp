// A write of the stored settings that fails is told to the person once: a card while the
// menu is open. The changes stay in memory and reach the file once it can be written.

#include "tests/src/dressup/menu_visit_fixture.h"

#include "src/lang/notification_manager.h"

#include <sqlite3.h>

namespace {

class SettingsNoticeTest : public MenuVisitFixture {
 protected:
  void TearDown() override {
    engine::Prefs::setSaveFailureHandler(nullptr);
    MenuVisitFixture::TearDown();
  }
  // The cards on show with text.
  static int cards(const std::string& text) {
    int n = 0;
    engine::GameObject* top = engine::GameObject::findWithTag("Top2");
    for (std::size_t i = 0; top && i < top->childCount(); ++i) {
      engine::GameObject* message = top->child(i)->child(0);
      auto* label = message ? message->getComponent<engine::Label>() : nullptr;
      if (label && label->text() == text) ++n;
    }
    return n;
  }
};

TEST_F(SettingsNoticeTest, AFailedWriteShowsOneCardWhileTheMenuIsOpen) {
  const std::string store = (dir / "settings.sqlite").string();
  if (!engine::Prefs::isOpen()) {
    ASSERT_TRUE(engine::Prefs::open(store));
  }
  NotificationManager::reportFailedSettingsWrites();
  open();
  // Another connection holds the file, so no write can go through.
  sqlite3* peer = nullptr;
  ASSERT_EQ(sqlite3_open(store.c_str(), &peer), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(peer, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
  engine::Prefs::setInt("unlocked", 1);
  EXPECT_FALSE(engine::Prefs::save());
  EXPECT_FALSE(engine::Prefs::save());
  frame();
  const std::string text = "Your settings could not be saved; Vellory keeps trying.";
  EXPECT_EQ(cards(text), 1) << "one card for a run of failures";

  sqlite3_exec(peer, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(peer);
  EXPECT_TRUE(engine::Prefs::save()) << "the change is still there to write";
  EXPECT_EQ(cards(text), 1);
}

}  // namespace
