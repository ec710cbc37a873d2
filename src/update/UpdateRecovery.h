#pragma once

#include <QString>

// Run once at start-up, before anything else touches the program folder: an install that a
// journal shows cut short (the program killed, the power gone) is finished when every new file is
// in place and verified, and rolled back otherwise; each step goes to WUPDATE.LOG. Staging and
// backup folders that crashed runs left behind are removed. Nothing happens while another
// instance in the same folder holds the update lock, nor in an installed package. Returns what the
// user is told once; empty when there was nothing to recover.
QString recoverInterruptedUpdate();
