#pragma once

#include <QString>

class Settings;
struct SettingsCache;

// The short wave files of the shop folder the server plays, each with its own [Som] switch.
enum class Sound {
  CashRegister,   // "Caixa.wav", [Som] Caixa Reg (read where it is used)
  StationMessage, // "Msg.wav", [Som] Msg (cached)
  CriticalCredit, // "Critico.wav", [Som] Critico (cached)
  Reconnection,   // "Boop.wav", [Som] Reconectar (cached)
  Notification,   // "Beep.wav", [Som] Notificação (cached)
  Birthday,       // "Niver.wav", [Som] Aniversario (cached)
  PrizeDraw,      // "Sorteio.wav", [Som] Sorteio (read where it is used)
  ScreenCapture,  // "Foto.wav", no switch of its own
};

QString soundFileName(Sound sound);

// Whether a sound may play now: [Som] Ativo (read each time) is not "0" and the sound's own
// switch allows it (from the start-up cache for the cached ones, from config.ini otherwise).
bool soundAllowed(Sound sound, const Settings& settings, const SettingsCache& cache);

// Plays the shop's sounds. `play` applies the switches and hands the wave file to the output;
// the output plays it in the background and stays silent, never blocking, when it cannot.
class SoundPlayer {
 public:
  SoundPlayer(const Settings& settings, const SettingsCache& cache);
  virtual ~SoundPlayer() = default;

  // True when the switches let the sound through to the output.
  bool play(Sound sound);

 protected:
  virtual void playWave(const QString& path) = 0;

 private:
  const Settings& settings_;
  const SettingsCache& cache_;
};

// The output of a server without speakers (headless): every sound is silent.
class SilentSoundPlayer final : public SoundPlayer {
 public:
  using SoundPlayer::SoundPlayer;

 protected:
  void playWave(const QString&) override {}
};
