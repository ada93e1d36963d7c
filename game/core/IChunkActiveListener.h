#pragma once
// A part of a chunk that works only while its chunk is current (the automatic ball spawners): the
// chunk switches it on when it becomes current and off when it stops being current.
namespace game {

class IChunkActiveListener {
public:
    virtual ~IChunkActiveListener() = default;
    /// True when the listener's chunk becomes current, false when it stops being current.
    virtual void SetChunkActive(bool value) = 0;
};

}  // namespace game
