/*
 * Checks the bar code labels in three ways. It paints each symbology into an image and reads the
 * image back with the external zbarimg tool. It checks that the encoder refuses characters a
 * symbology cannot carry. It drives the bar code dialog, which prints the chosen codes to a PDF
 * and refuses a code the chosen symbology cannot encode.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTreeWidget>

#include "store/products/bar_codes.h"
#include "support/cash_fixture.h"
#include "support/find_child.h"
#include "support/qt_app.h"
#include "support/product_fixture.h"
#include "support/window_captions.h"
#include "ui/products/bar_code_dialog.h"
#include "ui/products/bar_code_labels.h"

namespace {

using bar_codes::Symbology;

// What zbar reads from the image, without its type prefix; "" when it reads nothing.
QString decode(const QString& png) {
  // Waits at most 30 seconds; on a timeout the empty result fails the comparison.
  QProcess p;
  p.start(QStringLiteral("zbarimg"), {QStringLiteral("--quiet"), QStringLiteral("--raw"), png});
  if (!p.waitForFinished(30000)) return {};
  // The output is trimmed to drop the trailing newline that follows the code.
  return QString::fromLatin1(p.readAllStandardOutput()).trimmed();
}

TEST(BarCodeLabels, ALabelOfEachSymbologyReadsBackAsTheCode) {
  ensureApplication();
  // Without zbarimg no image can be read back, so the test is skipped rather than failed.
  if (QStandardPaths::findExecutable(QStringLiteral("zbarimg")).isEmpty())
    GTEST_SKIP() << "zbarimg (zbar-tools) is not installed: scripts/install-deps.sh installs it";
  QTemporaryDir dir;
  const struct {
    Symbology symbology;
    const char* code;
    const char* read;  // what zbar reports (Codabar with its start and stop characters)
  } cases[] = {
      {Symbology::Code39, "000000000123", "000000000123"},
      {Symbology::Code128, "000000004567", "000000004567"},
      {Symbology::Interleaved2of5, "000000008910", "000000008910"},
      {Symbology::Codabar, "000000001112", "A000000001112A"},
  };
  for (const auto& c : cases) {
    const auto pattern = bar_codes::encode(c.symbology, c.code);
    ASSERT_TRUE(pattern) << c.code;
    // The bars are painted into an 800-wide rect on a 900-wide white image, so a white strip
    // remains to the right.
    QImage image(900, 260, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    bar_code_labels::paint(painter, QRectF(0, 0, 800, 260), *pattern, 0);
    painter.end();
    // Each image is named after its symbology's number, so the cases never overwrite each other's
    // files.
    const QString png = dir.filePath(QStringLiteral("%1.png").arg(int(c.symbology)));
    ASSERT_TRUE(image.save(png));
    const QString read = decode(png);
    // Either zbar's form (for Codabar, with start and stop characters) or the bare code passes.
    EXPECT_TRUE(read == c.read || read == c.code) << int(c.symbology) << " read " << read.toStdString();
  }
}

TEST(BarCodeLabels, ACharacterOutsideTheSymbologyIsRefused) {
  EXPECT_FALSE(bar_codes::encode(Symbology::Interleaved2of5, "12A4"));
  EXPECT_FALSE(bar_codes::encode(Symbology::Interleaved2of5, "123"));  // an odd count would be padded
  EXPECT_FALSE(bar_codes::encode(Symbology::Code39, "abc"));
  EXPECT_FALSE(bar_codes::encode(Symbology::Code39, "AB#"));
  // Codabar takes '-' (shown below) but not the letters A and B inside the code.
  EXPECT_FALSE(bar_codes::encode(Symbology::Codabar, "12AB"));
  // Characters outside Latin-1, such as 'ó' and '€', are refused by Code128, while lower case and
  // '-' are accepted.
  EXPECT_FALSE(bar_codes::encode(Symbology::Code128, QString::fromUtf8("código€")));
  EXPECT_TRUE(bar_codes::encode(Symbology::Code128, "abc-123"));
  EXPECT_TRUE(bar_codes::encode(Symbology::Codabar, "12-34"));
}

TEST(BarCodeLabels, TheWindowPrintsTheChosenCodesAndRefusesWhatItCannotEncode) {
  ProductFixture f;
  f.addCode("000000000123", "1,00");
  f.addCode("ABC", "1,00");
  QTemporaryDir dir;
  BarCodeDialog dialog(*f.server);
  // Captions are checked both in the server's language and in English read from the shop's
  // languages folder.
  EXPECT_EQ(missingCaptions(&dialog, f.server->language()), QStringList());
  EXPECT_EQ(missingCaptions(&dialog, Language(f.shop.shop().languagesFolder(), "English.tcl")), QStringList());
  dialog.pdfPath = dir.filePath("etiquetas.pdf");
  f.prompt.clear();
  // Nothing is selected yet, so printing shows MsgBox1 instead of printing.
  child<QPushButton>(&dialog, "cmdimprimir")->click();
  EXPECT_EQ(f.prompt.shown(), QStringList{"frmcodigo_barra/MsgBox1"});
  auto* codes = child<QTreeWidget>(&dialog, "tab_codigos");
  ASSERT_EQ(codes->topLevelItemCount(), 2);
  codes->topLevelItem(0)->setSelected(true);  // 000000000123
  child<QComboBox>(&dialog, "cmbtipo")->setCurrentIndex(2);  // Interleaved 2 of 5
  child<QPushButton>(&dialog, "cmdimprimir")->click();
  EXPECT_TRUE(pdfText(dialog.pdfPath).contains("000000000123"));
  codes->topLevelItem(1)->setSelected(true);  // ABC: not digits
  f.prompt.clear();
  // The PDF is removed, so the check below proves the refusal wrote nothing.
  QFile::remove(dialog.pdfPath);
  child<QPushButton>(&dialog, "cmdimprimir")->click();
  EXPECT_EQ(f.prompt.shown(), QStringList{"frmcodigo_barra/MsgBox2"});
  EXPECT_FALSE(QFileInfo::exists(dialog.pdfPath));
}

}  // namespace
