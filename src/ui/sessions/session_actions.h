#pragma once

#include <QWidget>

class QPushButton;
class Server;
class SessionConsole;

// The commands on a running session (fraacoes): cmdpausar (F6, its picture and tooltip
// imgpausar or imgcontinuar), cmdreconectar (F7), cmddesconectar (F8), the transfer cmdtransferir
// (F9) and cmdrestaurar_comunica_o. They act on the terminal chosen in the console, pause and
// disconnect on every terminal when the all-terminals entry is chosen.
class SessionActions : public QWidget {
  Q_OBJECT

 public:
  SessionActions(Server& server, SessionConsole& console, QWidget* parent = nullptr);
  ~SessionActions() override;

  bool showsResume() const { return showsResume_; }
  // The buttons' states follow the chosen terminal (Info_terminal).
  void follow();

  void pause();
  void disconnect();
  void reconnect();
  void transfer();

 private:
  void showResume(bool resume);

  Server& server_;
  SessionConsole& console_;
  QPushButton* pause_;
  QPushButton* disconnect_;
  QPushButton* reconnect_;
  QPushButton* transfer_;
  QPushButton* restore_;
  bool showsResume_ = false;
};
