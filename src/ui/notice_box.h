#pragma once

class Language;
class QWidget;
struct PromptMessage;

// A message for the operator shown without holding the window: what work on a timer tells
// (a transfer's outcome, an automatic recharge that ran) opens this way, never as a modal box.
void openNotice(QWidget* parent, const Language& language, const PromptMessage& message);
