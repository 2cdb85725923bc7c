/*
 * Maps each sound to its wave file in the shop folder and decides whether it may play. The general
 * sound switch is checked first, then the sound's own switch: the cash register and prize draw
 * switches are read from the settings on each call, and the others come from the start-up cache.
 * SoundPlayer::play combines both steps and leaves the actual output to a subclass's playWave.
 */
#include "store/sound/sound_player.h"

#include "store/config/settings.h"
#include "store/config/settings_cache.h"

QString soundFileName(Sound sound) {
  switch (sound) {
    case Sound::CashRegister: return QStringLiteral("Caixa.wav");
    case Sound::StationMessage: return QStringLiteral("Msg.wav");
    case Sound::CriticalCredit: return QStringLiteral("Critico.wav");
    case Sound::Reconnection: return QStringLiteral("Boop.wav");
    case Sound::Notification: return QStringLiteral("Beep.wav");
    case Sound::Birthday: return QStringLiteral("Niver.wav");
    case Sound::PrizeDraw: return QStringLiteral("Sorteio.wav");
    case Sound::ScreenCapture: return QStringLiteral("Foto.wav");
  }
  // Reached only for a value outside the listed cases, which then gets an empty file name.
  return {};
}

bool soundAllowed(Sound sound, const Settings& settings, const SettingsCache& cache) {
  if (!settings.soundsOn()) return false;
  switch (sound) {
    case Sound::CashRegister: return settings.soundSwitchOn(QStringLiteral("Caixa Reg"));
    case Sound::StationMessage: return cache.messageSound;
    case Sound::CriticalCredit: return cache.criticalSound;
    case Sound::Reconnection: return cache.reconnectionSound;
    case Sound::Notification: return cache.notificationSound;
    case Sound::Birthday: return cache.birthdaySound;
    case Sound::PrizeDraw: return settings.soundSwitchOn(QStringLiteral("Sorteio"));
    // The screen capture has no switch of its own, so only the general switch can silence it.
    case Sound::ScreenCapture: return true;
  }
  return false;
}

SoundPlayer::SoundPlayer(const Settings& settings, const SettingsCache& cache) : settings_(settings), cache_(cache) {}

bool SoundPlayer::play(Sound sound) {
  // A refused sound never reaches playWave, and the false result tells the caller it stayed
  // silent.
  if (!soundAllowed(sound, settings_, cache_)) return false;
  playWave(settings_.shop().file(soundFileName(sound)));
  return true;
}
