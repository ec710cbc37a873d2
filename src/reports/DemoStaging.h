#pragma once

#include <QByteArray>

class StagingConnection;

// The demo report's amounts: each promoter staged in Tr_Promotor (code in Nama) gets the paid and
// free tests a test recap reply counts for it. A promoter the recap does not name keeps 0, and so
// does a count that is null or not a number: the demo prints what it can. A reply that cannot be
// read throws JsonError.
void addTestCounts(StagingConnection &connection, QByteArray testRecapReply);
