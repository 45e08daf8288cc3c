#pragma once
// The object moves a section command owns: the lines and boxes (and, for a
// merge, every object) that must change section or end section before a
// section moves, merges or goes. Each move finds its object again by
// location, so the list survives the sections around it being rebuilt.
#include <cstdint>
#include <memory>
#include <vector>

class RDMoveObjectCommand;
class RDReportDocument;
class RDReportObject;
class RDSection;

class RDSectionObjectMoves {
public:
    RDSectionObjectMoves();
    ~RDSectionObjectMoves();
    RDSectionObjectMoves(const RDSectionObjectMoves&) = delete;
    RDSectionObjectMoves& operator=(const RDSectionObjectMoves&) = delete;

    // Makes a move of `object` to (left, top) of `start`, ending (for a line
    // or box) at (endX, endY) of `end`, and sets it up when `setUp`. 14594
    // when it cannot be made, else the setup's status (the move is then not
    // kept).
    [[nodiscard]] uint32_t add(RDReportDocument* document, RDReportObject* object, RDSection* start, int32_t left,
        int32_t top, RDSection* end, int32_t endX, int32_t endY, bool setUp);
    bool empty() const { return m_moves.empty(); }
    size_t size() const { return m_moves.size(); }
    void clear();

    // Each move's setup, last first; the first failure is returned.
    [[nodiscard]] uint32_t setupLastFirst();
    // Performs the moves in order (last first with `lastFirst`). On a
    // failure the moves already made are undone and the status returned.
    [[nodiscard]] uint32_t perform(bool lastFirst = false);
    // Undoes the moves in order; the first failure is returned.
    [[nodiscard]] uint32_t undo();
    // Undoes the moves last first, as the undo of a perform in order.
    [[nodiscard]] uint32_t undoLastFirst();

private:
    std::vector<std::unique_ptr<RDMoveObjectCommand>> m_moves;
};
