#pragma once

#include "store/config/regional.h"

class ActivityLog;
class CashRegister;
class Clock;
class Database;
class Language;
class OperatorPrompt;
class Permissions;
class RunningCodes;
class Settings;
class SoundPlayer;

// What the access-code operations work with; all of it belongs to the server core. `running` is
// the terminal table's view of the codes in use (none while no station link is wired in).
struct CodeContext {
  Database& db;
  Clock& clock;
  RegionalFormat regional;
  const Settings& settings;
  const Language& language;
  Permissions& permissions;
  ActivityLog& activity;
  OperatorPrompt& prompt;
  CashRegister& cash;
  SoundPlayer& sounds;
  RunningCodes* running = nullptr;
};
