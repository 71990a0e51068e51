// Undo and redo: one move on a crowded page, one send-to-front, and the replace-all of
// an import. The lines a step keeps are reported with each: a move's and a reorder's
// do not grow with the list; only the replace-all keeps whole lists.
#include "document/document.h"
#include "document/move_element_command.h"
#include "document/reorder_element_command.h"
#include "document/replace_list_command.h"

#include <benchmark/benchmark.h>

using namespace morvane;

namespace {

QStringList pageOf(int elements)
{
    QStringList lines = {QStringLiteral("{BOP"), QStringLiteral("0")};
    for (int i = 0; i < elements; ++i)
        lines << QStringLiteral("gumppic") << QString::number(i % 20 * 20)
              << QString::number(i / 20 % 12 * 25) << QStringLiteral("100.bmp");
    lines << QStringLiteral("}EOP");
    return lines;
}

void reportStep(benchmark::State& state, const Document& document)
{
    const auto* step = dynamic_cast<const ElementCommand*>(document.history().command(0));
    state.counters["step_lines"] = step ? step->storedLines() : 0;
    state.counters["list_lines"] = document.lines().size();
}

void BM_UndoRedoMove(benchmark::State& state)
{
    Document document;
    document.reset(pageOf(int(state.range(0))));
    const int record = 2 + 4 * (int(state.range(0)) / 2);
    document.push(new MoveElementCommand(document, record, 333, 222, MoveElementCommand::Origin::Drag, 1));
    for (auto _ : state) {
        document.undo();
        document.redo();
    }
    reportStep(state, document);
}
BENCHMARK(BM_UndoRedoMove)->Arg(500)->Arg(10000);

void BM_UndoRedoSendToFront(benchmark::State& state)
{
    Document document;
    document.reset(pageOf(int(state.range(0))));
    document.push(
        new ReorderElementCommand(document, 2, QStringLiteral("0"), ReorderElementCommand::Placement::Front));
    for (auto _ : state) {
        document.undo();
        document.redo();
    }
    reportStep(state, document);
}
BENCHMARK(BM_UndoRedoSendToFront)->Arg(500)->Arg(10000);

void BM_UndoRedoReplaceAll(benchmark::State& state)
{
    Document document;
    document.reset(pageOf(500));
    document.push(new ReplaceListCommand(document, pageOf(int(state.range(0))), QStringLiteral("Import")));
    for (auto _ : state) {
        document.undo();
        document.redo();
    }
    reportStep(state, document);
}
BENCHMARK(BM_UndoRedoReplaceAll)->Arg(10000);

} // namespace

BENCHMARK_MAIN();
