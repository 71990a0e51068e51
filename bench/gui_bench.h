// What the benchmarks of the designer's windows share: questions that are never
// expected (answered with Cancel) and a main that runs on Qt's offscreen platform.
#pragma once

#include "widgets/questions_dialog.h"

#include <QApplication>
#include <benchmark/benchmark.h>

namespace morvane::bench {

class NoQuestions : public Questions {
public:
    QString openFileName(QWidget*, const QString&) override { return {}; }
    QString saveFileName(QWidget*, const QString&) override { return {}; }
    bool inputText(QWidget*, const QString&, const QString&, QString&) override { return false; }
    void showError(QWidget*, const QString&) override {}
    void warning(QWidget*, const QString&) override {}
    int exec(QDialog*) override { return 0; }
    SaveChoice askSaveChanges(QWidget*, const QString&) override { return SaveChoice::Discard; }
    bool confirm(QWidget*, const QString&, const QString&, const QString&) override { return false; }
};

inline int runGuiBenchmarks(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

} // namespace morvane::bench
