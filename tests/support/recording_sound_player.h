#pragma once

#include <QStringList>

#include "store/sound/sound_player.h"

// A sound output that keeps the wave files it was given, after the [Som] switches.
class RecordingSoundPlayer final : public SoundPlayer {
 public:
  using SoundPlayer::SoundPlayer;
  QStringList played;

 protected:
  void playWave(const QString& path) override { played << path; }
};
