#pragma once
// Which chunk of the level the bot is playing and since when: the bot and the newcomer both forget
// what they learnt of a chunk's pieces when the level moves on to the next one.
namespace game {

class Level;

class ChunkWatch {
public:
    /// True once when `level`'s current chunk is another than the one seen last (or the first seen
    /// since Forget), which it then remembers with `now` (game seconds) as when it became current.
    bool Enter(const Level& level, double now);
    /// Forgets the chunk seen, so that the next Enter is true: a new level begins.
    void Forget() { _chunk = -1; }
    /// The index of the chunk seen last, -1 before any.
    int Chunk() const { return _chunk; }
    /// Game seconds when the chunk seen last became current.
    double Since() const { return _since; }

private:
    int _chunk = -1;
    double _since = 0.0;
};

}  // namespace game
