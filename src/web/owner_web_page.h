#pragma once

#include <QString>
#include <memory>

class Server;
class ServerReadings;
class WebPanel;

// The owner's web page of a running server, when [Painel Web] Ativo is "1": the readings over
// the core and the HTTP server that shows them. Settings changed later apply at the next start.
class OwnerWebPage {
 public:
  ~OwnerWebPage();
  // Nothing when the page is off or cannot listen; `line` tells the owner which (or the address).
  static std::unique_ptr<OwnerWebPage> startIfActive(Server& server, QString* line);
  const WebPanel& panel() const { return *panel_; }

 private:
  OwnerWebPage() = default;
  std::unique_ptr<ServerReadings> readings_;
  std::unique_ptr<WebPanel> panel_;
};
