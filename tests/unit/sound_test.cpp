/*
 * Pins which wave file belongs to each Sound and when a sound may play. Ativo=0 under Som silences
 * every sound, and each per-sound key silences only its own. A missing config, a missing key or an
 * empty value leaves the sound on. The last test shows that some switches come from SettingsCache,
 * which is loaded by Carregar_Configuracoes, while others are read from the settings on each play.
 */
#include <gtest/gtest.h>

#include "store/config/settings.h"
#include "store/config/settings_cache.h"
#include "store/sound/sound_player.h"
#include "support/temp_shop.h"

TEST(Sounds, EachSoundHasItsWaveFile) {
  EXPECT_EQ(soundFileName(Sound::CashRegister), "Caixa.wav");
  EXPECT_EQ(soundFileName(Sound::StationMessage), "Msg.wav");
  EXPECT_EQ(soundFileName(Sound::CriticalCredit), "Critico.wav");
  EXPECT_EQ(soundFileName(Sound::Reconnection), "Boop.wav");
  EXPECT_EQ(soundFileName(Sound::Notification), "Beep.wav");
  EXPECT_EQ(soundFileName(Sound::Birthday), "Niver.wav");
}

TEST(Sounds, SwitchRules) {
  const Sound all[] = {Sound::CashRegister, Sound::StationMessage, Sound::CriticalCredit, Sound::Reconnection,
                       Sound::Notification,  Sound::Birthday,       Sound::PrizeDraw,      Sound::ScreenCapture};
  const struct {
    const char* config;
    QList<Sound> silent;
  } cases[] = {
      {"", {}},
      {"[Som]\nAtivo=0\n", QList<Sound>(std::begin(all), std::end(all))},
      {"[Som]\nAtivo=1\nCaixa Reg=0\n", {Sound::CashRegister}},
      {"[Som]\nMsg=0\nCritico=0\n", {Sound::StationMessage, Sound::CriticalCredit}},
      {"[Som]\nReconectar=0\nNotificação=0\nAniversario=0\nSorteio=0\n",
       {Sound::Reconnection, Sound::Notification, Sound::Birthday, Sound::PrizeDraw}},
      {"[Som]\nMsg=\nCaixa Reg=1\n", {}},
  };
  // Each case gets a fresh TempShop, so the config written for one case never carries into the
  // next.
  for (const auto& c : cases) {
    TempShop t;
    t.writeFile("config.ini", c.config);
    const Settings settings(t.shop());
    const SettingsCache cache = Carregar_Configuracoes(settings);
    for (Sound s : all)
      EXPECT_EQ(soundAllowed(s, settings, cache), !c.silent.contains(s))
          << c.config << " sound " << soundFileName(s).toStdString();
  }
}

TEST(Sounds, CachedSwitchesChangeOnlyWhenTheCacheIsReloaded) {
  TempShop t;
  const Settings settings(t.shop());
  SettingsCache cache = Carregar_Configuracoes(settings);
  SilentSoundPlayer player(settings, cache);
  // Both switches are written after the cache was loaded, so the two plays below show which switch
  // is read from the cache and which is read from the settings.
  settings.write("Som", "Msg", "0");
  settings.write("Som", "Caixa Reg", "0");
  EXPECT_TRUE(player.play(Sound::StationMessage));   // cached at start-up
  EXPECT_FALSE(player.play(Sound::CashRegister));    // read where it is used
  // Reloading the cache picks up Msg=0. The Ativo=0 written afterwards silences ScreenCapture
  // without a reload, so that switch is read on use.
  cache = Carregar_Configuracoes(settings);
  EXPECT_FALSE(player.play(Sound::StationMessage));
  settings.write("Som", "Ativo", "0");
  EXPECT_FALSE(player.play(Sound::ScreenCapture));
}
