/*
 * Turns config.ini into the two in-memory snapshots the main window uses: the thirteen switches
 * tested often, and the intervals of its session and ping timers. Both functions only read through
 * Settings, so calling them again after the settings change gives fresh values.
 */
#include "store/config/settings_cache.h"

#include <QFile>
#include <algorithm>

#include "store/config/settings.h"

SettingsCache Carregar_Configuracoes(const Settings& settings) {
  SettingsCache c;
  c.blockConnections = settings.blockConnections();
  c.stationClocksOff = !settings.stationClocksSet();
  c.mileageSystem = settings.mileageSystem();
  c.waitingListOn = settings.waitingListOn();
  c.blockCustomersByDebt = settings.blockCustomersByDebt();
  c.messageSound = settings.soundSwitchOn(QStringLiteral("Msg"));
  c.messagesInBackground = settings.messagesInBackground();
  c.criticalSound = settings.soundSwitchOn(QStringLiteral("Critico"));
  c.reconnectionSound = settings.soundSwitchOn(QStringLiteral("Reconectar"));
  c.printMonitorOff = !settings.printMonitorOn();
  c.notifyAutomaticRecharge = settings.notifyAutomaticRecharge();
  c.notificationSound = settings.soundSwitchOn(QStringLiteral("Notificação"));
  c.birthdaySound = settings.soundSwitchOn(QStringLiteral("Aniversario"));
  return c;
}

TimerSettings readTimerSettings(const Settings& settings) {
  TimerSettings t;
  auto positive = [](const QString& text, int current) {
    const double v = leadingNumber(text);
    // Only values from 1 to 3,600,000 replace the interval, so "0", "abc" or "5000000" keep the
    // current one, and "2500.7" becomes 2500.
    return v >= 1 && v <= 3'600'000 ? int(v) : current;
  };
  auto limit = [](double v) { return std::clamp(int(v), 0, 255); };

  const QString clock = settings.read(QStringLiteral("Tempo Conexao"), QStringLiteral("Tempo"));
  if (!clock.isEmpty()) {
    t.sessionClockMs = positive(clock, t.sessionClockMs);
    t.answerLimit = limit(leadingNumber(settings.read(QStringLiteral("Tempo Conexao"), QStringLiteral("Tempo Resp"))));
  }
  const QString ping = settings.read(QStringLiteral("Tempo Ping"), QStringLiteral("Ping"));
  const int level = settings.networkLevel();
  if (!ping.isEmpty()) {
    t.pingMs = positive(ping, t.pingMs);
  } else if (level > 0) {
    // Level 1 gives 5000 ms and an answer limit of 15, and level 3 gives 7000 ms and 21. This
    // branch runs only without [Tempo Ping] Ping, and it overwrites any Tempo Resp limit read
    // above.
    t.pingMs = (level - 1 + 5) * 1000;
    t.answerLimit = limit((level - 1 + 5) * 3);
  } else {
    t.pingMs = 6000;
    t.answerLimit = 18;
  }
  return t;
}

