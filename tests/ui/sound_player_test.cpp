/*
 * Checks that QtSoundPlayer does not block and reports each problem once when sound files or an
 * audio device are missing. silentWave builds a valid file and the test also writes an invalid
 * one. A settings switch then turns playing off.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>

#include "store/config/settings.h"
#include "store/config/settings_cache.h"
#include "support/qt_app.h"
#include "support/screenshot.h"
#include "support/temp_shop.h"
#include "ui/qt_sound_player.h"

namespace {
// A short silent wave file: 16-bit mono PCM at 8000 Hz.
QByteArray silentWave(int samples) {
  // Each 16-bit sample takes 2 bytes, so silentWave(800) gives 1600 zero bytes, a tenth of a
  // second at 8000 Hz.
  QByteArray data(samples * 2, '\0');
  QByteArray out;
  auto u32 = [&](quint32 v) { for (int i = 0; i < 4; ++i) out.append(char(v >> (8 * i))); };
  auto u16 = [&](quint16 v) { out.append(char(v)); out.append(char(v >> 8)); };
  out.append("RIFF");
  // The RIFF size counts everything after this field: the 36 bytes of header still to come plus
  // the sample data.
  u32(36 + data.size());
  out.append("WAVEfmt ");
  // The fmt chunk holds its 16-byte length, PCM format 1, one channel, 8000 Hz, a byte rate of
  // 8000 × 2 = 16000, a block align of 2 and 16 bits per sample.
  u32(16); u16(1); u16(1); u32(8000); u32(16000); u16(2); u16(16);
  out.append("data");
  u32(data.size());
  return out + data;
}
}  // namespace

TEST(QtSoundPlayer, MissingFilesAndDevicesStaySilentAndAreReportedOnce) {
  ensureApplication();
  TempShop t;
  const Settings settings(t.shop());
  const SettingsCache cache = Carregar_Configuracoes(settings);
  QtSoundPlayer player(settings, cache);
  QElapsedTimer took;
  took.start();
  // play() returns true even though the shop has no sound file yet, and playing the same sound
  // twice must add only one report.
  EXPECT_TRUE(player.play(Sound::CashRegister));
  EXPECT_TRUE(player.play(Sound::CashRegister));
  EXPECT_EQ(player.reported().size(), 1) << player.reported().join(", ").toStdString();

  t.writeFile("Msg.wav", silentWave(800));
  // One file is a well-formed wave and the other holds plain text.
  t.writeFile("Critico.wav", "not a wave file");
  EXPECT_TRUE(player.play(Sound::StationMessage));
  EXPECT_TRUE(player.play(Sound::CriticalCredit));
  QCoreApplication::processEvents();
  // QElapsedTimer counts milliseconds, so both plays together must return within two seconds.
  EXPECT_LT(took.elapsed(), 2000);  // nothing waits for the sound
  // A machine without audio reports the device once; one with audio may report the bad file.
  EXPECT_LE(player.reported().size(), 3);
  QStringList reported = player.reported();
  // removeDuplicates() returns how many it removed, so 0 means no problem was reported twice.
  EXPECT_EQ(reported.removeDuplicates(), 0);

  // With Som/Ativo set to "0", play() returns false.
  settings.write("Som", "Ativo", "0");
  EXPECT_FALSE(player.play(Sound::StationMessage));
}
