/*
 * Writes width and height as two neighbouring text lines and folds later resizes of the same
 * record into this step.
 */
#include "document/resize_frame_command.h"

#include "document/document.h"

namespace morvane {

ResizeFrameCommand::ResizeFrameCommand(Document& document, int record, int width, int height, int widthOffset)
    : ElementCommand(document, QStringLiteral("Resize")), m_record(record)
{
    addLineChange(record + widthOffset, {QString::number(width), QString::number(height)});
    markObsoleteWhenIdle();
}

bool ResizeFrameCommand::mergeWith(const QUndoCommand* other)
{
    const auto* next = dynamic_cast<const ResizeFrameCommand*>(other);
    if (!next || next->m_record != m_record)
        return false;
    // Only the inserted lines are taken over, so undo still restores the size before the first
    // edit.
    splices().first().inserted = next->splices().first().inserted;
    markObsoleteWhenIdle();
    return true;
}

} // namespace morvane
