#pragma once

#include <QByteArray>
#include <QString>

// One line of a station script (docs/protocol.md lists the commands).
struct StationCommand {
  
  enum Kind { Nothing, Send, Wait, Expect, Quit, Login, Logout, Rate, Tariffs, Pings, Capture, Invalid };
  Kind kind = Nothing;
  QByteArray bytes;  // Send: the whole message, one write; Expect: the text to wait for
  int ms = 0;        // Wait: how long; Expect: the limit
  QString error;     // Invalid: why
  QString code, service;  // Login
  double rate = 0;        // Rate: money per hour
  bool on = true;         // Pings: answer the server's pings; Capture: send the whole picture

  static StationCommand parse(const QString& line);
};

// The session report built from "key=value" words (keys: cod tcod hini hdur tpact vala cred
// pcri nome nick gpr stus prog serv paus rec), elements in that order.
QByteArray sessionReport(const QString& arguments, QString* error);
