/*
 * Plays wave files through QSoundEffect, keeping one effect per path in effects_ so that each file
 * is loaded once and replayed after that. Problems go to stderr through reportOnce, keyed by the
 * problem or the path, so each is written at most once per player.
 */
#include "ui/qt_sound_player.h"

#include <QAudioDevice>
#include <QFileInfo>
#include <QMediaDevices>
#include <QSoundEffect>
#include <QUrl>
#include <cstdio>

QtSoundPlayer::QtSoundPlayer(const Settings& settings, const SettingsCache& cache, QObject* parent)
    : QObject(parent), SoundPlayer(settings, cache) {}

void QtSoundPlayer::reportOnce(const QString& what, const QString& line) {
  // reportedSet_ answers whether a key was seen; reported_ keeps the keys in the order they were
  // logged.
  if (reportedSet_.contains(what)) return;
  reportedSet_.insert(what);
  reported_ << what;
  std::fprintf(stderr, "cronoleta: %s\n", qPrintable(line));
}

void QtSoundPlayer::playWave(const QString& path) {
  if (QMediaDevices::defaultAudioOutput().isNull()) {
    reportOnce(QStringLiteral("no audio device"), QStringLiteral("no audio device: sounds stay silent"));
    return;
  }
  if (!QFileInfo(path).isFile()) {
    reportOnce(path, QStringLiteral("sound file missing, not played: %1").arg(path));
    return;
  }
  // A reference into the hash: a new path inserts a null entry, which is filled just below.
  QSoundEffect*& effect = effects_[path];
  if (!effect) {
    effect = new QSoundEffect(this);
    // A load error that shows up later is logged once, through the same key as the missing file.
    connect(effect, &QSoundEffect::statusChanged, this, [this, effect, path] {
      if (effect->status() == QSoundEffect::Error)
        reportOnce(path, QStringLiteral("sound file cannot be played: %1").arg(path));
    });
    effect->setSource(QUrl::fromLocalFile(path));
  }
  if (effect->status() == QSoundEffect::Error) return;
  // Loading and playing run in the background; a sound still loading starts once it is loaded.
  if (effect->isLoaded()) {
    effect->play();
  } else {
    // Each call made while the file is still loading adds its own single-shot connection, and each
    // one plays once the load completes.
    connect(effect, &QSoundEffect::loadedChanged, effect, &QSoundEffect::play, Qt::SingleShotConnection);
  }
}
