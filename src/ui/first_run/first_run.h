#pragma once

class QWidget;
class Server;
struct FirstStartPlan;

// After the start, what a shop's first start still needs: the terminals the owner gave in the
// first-start wizard are defined (with the stations command's operation), unless the ones
// already defined are the same. With no server defined and no terminals given, nothing listens:
// the stations dialog opens over the main window (proposing this computer's address).
void completeFirstStart(Server& server, QWidget* mainWindow, const FirstStartPlan& plan);
