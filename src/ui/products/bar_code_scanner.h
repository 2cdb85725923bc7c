#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <QString>

// A bar-code scanner is a keyboard that types a code very fast and ends it with Enter. Watching
// a window's keys, this tells such a burst from a person's typing: when Enter ends at least
// `kMinimumLength` characters that came less than `kGapMs` apart, `scanned` is emitted, the
// Enter is swallowed and the characters the burst left in the focused text field are taken
// out of it again.
class BarCodeScanner : public QObject {
  Q_OBJECT

 public:
  static constexpr int kGapMs = 50;
  static constexpr int kMinimumLength = 3;

  // Watches the keys of `window` and of every child that exists now.
  explicit BarCodeScanner(QWidget* window);

 Q_SIGNALS:
  void scanned(const QString& code);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QString burst_;
  const QEvent* lastEvent_ = nullptr;
  QPointer<QWidget> lastWidget_;
  QElapsedTimer sinceLastKey_;
};
