#pragma once

#include <QHash>
#include <QObject>
#include <QSet>

#include "store/sound/sound_player.h"

class QSoundEffect;

// Plays the wave files through the system's audio output, in the background. With no audio
// device, or a file that is missing or cannot be decoded, it stays silent and writes one line
// to the log for each such file (and one for the missing device), never more.
class QtSoundPlayer final : public QObject, public SoundPlayer {
  Q_OBJECT

 public:
  QtSoundPlayer(const Settings& settings, const SettingsCache& cache, QObject* parent = nullptr);

  // The problems logged so far ("no audio device", file paths): what the log received.
  const QStringList& reported() const { return reported_; }

 protected:
  void playWave(const QString& path) override;

 private:
  void reportOnce(const QString& what, const QString& line);

  QHash<QString, QSoundEffect*> effects_;
  QSet<QString> reportedSet_;
  QStringList reported_;
};
