/*
 * Keeps a status label in step with the station link's listening state. It is rebuilt by refresh
 * whenever the terminals reload, the language changes or the server stops, and it is shown in red
 * bold unless the link is listening.
 */
#include "ui/stations/listening_indicator.h"

#include "station_link/server.h"
#include "station_link/station_link.h"

namespace {
const QString kSection = QStringLiteral("Inicio_Servidor");
}

ListeningIndicator::ListeningIndicator(Server& server, QWidget* parent) : QLabel(parent), server_(server) {
  // Not a caption: its text follows the state (an upper-case name is never translated by name).
  setObjectName(QStringLiteral("Estado_Escuta"));
  setContentsMargins(6, 0, 6, 0);
  connect(&server.stationLink(), &StationLink::terminalsReloaded, this, &ListeningIndicator::refresh);
  connect(&server, &Server::languageChanged, this, &ListeningIndicator::refresh);
  connect(&server, &Server::stopped, this, &ListeningIndicator::refresh);
  refresh();
}

void ListeningIndicator::refresh() {
  const Language& language = server_.language();
  const SocketPool& pool = server_.stationLink().pool();
  // Listening needs both a nonzero listening port and a running server.
  const bool listening = pool.listeningPort() != 0 && server_.running();
  QString text;
  // Order matters: LocalPort 0 wins first; with LocalPort 5000 and the server running but
  // listeningPort 0, the text is String3 followed by " 5000", the configured port rather than the
  // listening one.
  if (pool.LocalPort == 0) text = language.text(kSection, QStringLiteral("String4"));
  else if (listening) text = language.text(kSection, QStringLiteral("String2")) + u' ' + QString::number(pool.listeningPort());
  else if (server_.running()) text = language.text(kSection, QStringLiteral("String3")) + u' ' + QString::number(pool.LocalPort);
  else text = language.text(kSection, QStringLiteral("String5"));
  setText(text);
  setStyleSheet(listening ? QString() : QStringLiteral("color: #b00000; font-weight: bold"));
}
