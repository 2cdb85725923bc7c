/*
 * Gathers the server core's services into the CodeContext handed to each code window, passing
 * server.operators() for two of its fields and `running` as given, which may be null.
 */
#include "ui/codes/code_windows.h"

#include "station_link/server.h"
#include "store/cash/cash_register.h"
#include "store/operators/operator_session.h"

CodeContext codeContext(Server& server, RunningCodes* running) {
  return CodeContext{server.database(), server.clock(),     server.regional(), server.settings(),
                     server.language(), server.operators(), server.operators(), server.prompt(),
                     server.cash(),     server.sounds(),    running};
}
