#pragma once

#include <QString>

#include <memory>

class QLockFile;

// The file name of this process's staging database, and the claim on it. DtTmp.mdb belongs to the
// instance holding DtTmp.mdb.lock for its whole run; a second instance started from the same
// folder stages into DtTmp-<pid>.mdb instead, holding DtTmp-<pid>.mdb.lock, so its start-up cannot
// wipe the file the first one is printing from. A lock left by a crashed run is taken over, and
// the files of second instances that are gone are removed when a claim is made.
class StagingFile final
{
public:
    StagingFile();
    ~StagingFile();
    StagingFile(const StagingFile &) = delete;
    StagingFile &operator=(const StagingFile &) = delete;

    // Chooses the file on the first call and keeps it until release(); returns its path.
    QString claim();
    // The claimed path; empty while nothing is claimed.
    QString path() const { return m_path; }

    // Deletes the database file and SQLite's companion files; a missing file counts as deleted.
    // False when one of them stays.
    bool deleteFiles() const;
    // Deletes the files and gives the name up for another instance.
    void release();

private:
    // Removes DtTmp-<pid>.mdb and its companions wherever no running instance holds their lock.
    static void removeLeftovers();

    std::unique_ptr<QLockFile> m_lock;
    QString m_path;
};
