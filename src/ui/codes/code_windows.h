#pragma once

#include "charging/access_codes/code_context.h"

class RunningCodes;
class Server;

// The context of the code windows, from the server core. `running` is the terminal table's view
// of the codes in use, once the station link provides it.
CodeContext codeContext(Server& server, RunningCodes* running = nullptr);
