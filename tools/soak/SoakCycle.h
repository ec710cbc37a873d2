#pragma once

#include <QDir>
#include <QStringList>

#include <functional>
#include <map>
#include <utility>
#include <vector>

class QWidget;
class TfMainForm;

// One cycle of the soak, as a user goes through a day with the main window: logs out and in
// again (the promoter list reloads), opens and closes every window of the main window, and prints
// one of the four reports: preview, then export to PDF and CSV into `exports`. Nothing is sent
// that changes the server's data. What went wrong is collected in faults().
class SoakCycle final
{
public:
    SoakCycle(TfMainForm &form, const QDir &exports);

    // Cycle `index` prints report `index` modulo four.
    void run(int index);
    // Runs only the steps named (all when empty), to narrow a growth down.
    void onlySteps(const QStringList &names) { m_onlySteps = names; }
    QStringList stepNames() const;

    const QStringList &faults() const { return m_faults; }
    // The step running now, or the last one.
    const QString &currentStep() const { return m_step; }
    // Milliseconds spent in each step over all cycles, by step.
    const std::map<QString, qint64> &stepTimes() const { return m_stepTimes; }

    // Whether a window has loaded what it shows; what is done with it then.
    using Ready = std::function<bool(QWidget *window)>;
    using Answer = std::function<void(QWidget *window)>;

private:
    // Opens `window` through the main window's `control` (a button or a menu action) and runs
    // `answer` on it once `ready` says it has loaded.
    void open(const char *control, const char *window, const Ready &ready, const Answer &answer);
    void logInAgain();
    void pickProvinceAndCity();
    void printReport(int index);
    void previewAndExport(QWidget *window);
    void exportPreview(QWidget *preview, const QString &window);
    void fault(const QString &what);

    TfMainForm &m_form;
    QDir m_exports;
    int m_cycle = 0;
    QString m_step;
    QStringList m_onlySteps;
    std::vector<std::pair<QString, std::function<void()>>> m_steps;
    QStringList m_faults;
    std::map<QString, qint64> m_stepTimes;
};
