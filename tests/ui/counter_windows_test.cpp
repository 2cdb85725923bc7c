/*
 * Checks two window helpers. StandardButtonTexts is a Qt translator that gives standard buttons
 * their texts from the current Language's "Botoes_Padrao" section. ChildWindowPlacement::placement
 * positions a window rectangle relative to an anchor and keeps it within the screen.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialogButtonBox>
#include <QMessageBox>
#include <QPushButton>

#include "store/language/language_file.h"
#include "support/qt_app.h"
#include "ui/child_window_placement.h"
#include "ui/standard_button_texts.h"

namespace {

// Reads the language files shipped with the build, from CRONOLETA_LANGUAGES_DIR.
Language bundled(const QString& file) { return Language(QStringLiteral(CRONOLETA_LANGUAGES_DIR), file); }

// Qt's own buttons take their texts from the language in use; every key they read exists in
// both languages.
TEST(StandardButtonTexts, QtButtonsSpeakTheLanguageInUse) {
  ensureApplication();
  for (const QString& file : {QStringLiteral("Portuguese.tcl"), QStringLiteral("English.tcl")})
    for (const QString& key : StandardButtonTexts::keys())
      EXPECT_FALSE(bundled(file).text(QStringLiteral("Botoes_Padrao"), key).isEmpty()) << file.toStdString() << " " << key.toStdString();
  // keyOf drops the mnemonic "&" and spaces from Qt's texts, and gives an empty key for text that
  // is not a standard button.
  EXPECT_EQ(StandardButtonTexts::keyOf(QStringLiteral("&Yes")), QStringLiteral("Yes"));
  EXPECT_EQ(StandardButtonTexts::keyOf(QStringLiteral("Restore Defaults")), QStringLiteral("RestoreDefaults"));
  EXPECT_EQ(StandardButtonTexts::keyOf(QStringLiteral("Terminal")), QString());

  const Language portuguese = bundled(QStringLiteral("Portuguese.tcl"));
  // The lambda returns the address of a local Language, so the translator is removed and deleted
  // before that local goes out of scope.
  auto* texts = new StandardButtonTexts([&portuguese]() -> const Language* { return &portuguese; });
  // Installed before the box and button box are built so their buttons pick up the translated
  // texts.
  QCoreApplication::installTranslator(texts);
  QMessageBox box(QMessageBox::Question, QStringLiteral("t"), QStringLiteral("?"), QMessageBox::Yes | QMessageBox::No);
  QDialogButtonBox buttons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  EXPECT_EQ(box.button(QMessageBox::Yes)->text(), QStringLiteral("&Sim"));
  EXPECT_EQ(box.button(QMessageBox::No)->text(), QStringLiteral("&Não"));
  EXPECT_EQ(buttons.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("&Cancelar"));
  QCoreApplication::removeTranslator(texts);
  delete texts;
}

// Child windows open centred on the window they belong to and wholly inside the screen.
TEST(ChildWindowPlacement, CentredOnTheMainWindowAndInsideTheScreen) {
  // Worked case: an anchor at (900,500) of 400x200 has its centre at (1100,600), so a 400x300
  // window would start at (900,450) and end past 1280x720; it is pulled back to (880,420).
  const QRect screen(0, 0, 1280, 720);
  struct Case {
    const char* what;
    QRect window, anchor, expected;
  } cases[] = {
      {"centred on the main window", {0, 0, 400, 300}, {100, 100, 800, 500}, {300, 200, 400, 300}},
      {"kept off the right and bottom edges", {0, 0, 400, 300}, {900, 500, 400, 200}, {880, 420, 400, 300}},
      {"kept off the left and top edges", {0, 0, 400, 300}, {-300, -200, 200, 200}, {0, 0, 400, 300}},
      {"shrunk to a smaller screen", {0, 0, 1600, 900}, {0, 0, 1280, 720}, {0, 0, 1280, 720}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ChildWindowPlacement::placement(c.window, c.anchor, screen), c.expected) << c.what;
}

}  // namespace
