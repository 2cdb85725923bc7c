#pragma once

#include <QString>

class Settings;

// The thirteen switches read once at start-up (and again after the settings dialog is
// confirmed) and tested from memory afterwards. Every other setting is read where it is used.
struct SettingsCache {
  bool blockConnections = false;        // [Bloquear Conexão] Ativo "1"
  bool stationClocksOff = false;        // [NTP] Desativado "1"
  QString mileageSystem;                // [Milhagem] Sistema
  bool waitingListOn = false;           // [Lista Espera] Ativar "1"
  bool blockCustomersByDebt = false;    // [Bloqueio Clientes] Ativo "1"
  bool messageSound = true;             // [Som] Msg, on unless "0"
  bool messagesInBackground = false;    // [Msg Seg Plano] Ativo "1"
  bool criticalSound = true;            // [Som] Critico
  bool reconnectionSound = true;        // [Som] Reconectar
  bool printMonitorOff = false;         // [Monitor Impressao] Desativar "1"
  bool notifyAutomaticRecharge = false; // [Recarga Automatica] Msg "1"
  bool notificationSound = true;        // [Som] Notificação
  bool birthdaySound = true;            // [Som] Aniversario
};

// Reads the thirteen keys, in their fixed order.
SettingsCache Carregar_Configuracoes(const Settings& settings);

// The timers of the main window whose intervals config.ini may replace.
struct TimerSettings {
  int sessionClockMs = 2000;  // temp_conexao: [Tempo Conexao] Tempo
  int pingMs = 5000;          // Ping_Temp: [Tempo Ping] Ping, or [Tempo Rede] Nivel
  int answerLimit = 18;       // sent to the stations in every ping (0..255)
};

// Applies, in order: [Tempo Conexao] Tempo (with Tempo Resp as answer limit), then [Tempo Ping]
// Ping, or else [Tempo Rede] Nivel, or else the built-in 6000 ms and 18. A value that is not a
// positive number keeps the interval it would replace.
TimerSettings readTimerSettings(const Settings& settings);
