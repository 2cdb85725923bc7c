#pragma once

#include <QWidget>

#include "station_link/dispatcher.h"

class QLabel;
class QTextEdit;
class Language;
class StationLink;

// frmmsg_mail: the chat messages of the stations, with the sender's customer.
class StationMessageWindow : public QWidget {
  Q_OBJECT

 public:
  StationMessageWindow(const Language& language, QWidget* parent = nullptr);
  void showMessage(const ChatNotice& notice);
  QString text() const;

 private:
  QLabel* name_;
  QLabel* nick_;
  QLabel* code_;
  QLabel* card_;
  QTextEdit* lines_;
};

// The window side of the station link's events: sounds played, notices shown in a box titled
// "Atenção", chat messages in frmmsg_mail.
void connectStationEvents(StationLink& link, const Language& language, QWidget* parent);
