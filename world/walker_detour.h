#pragma once
// walker_detour: one detour search, a best-first (A*) search over a 21 x 21 grid of standing
// points 0.7 m apart centred on where the walker stood when it asked (±7 m), toward a target.
// Each expansion takes the open cell with the lowest cost + horizontal distance to the target
// (the earliest in the open list among equals) and tries its eight neighbours: ground found by a
// ray straight down (solid layer, upward normal above 0.7), no wall in the way (a trial move of
// the walker's shape, no contact steeper than an upward normal of 0.65), nobody standing there
// (the walker's detour_clear). A search ends when a cell lies within 0.7 m of the target, when
// nothing is left open, or after 320 expansions; its path leads to the cell nearest the target,
// and only when that is at least 0.7 m nearer than the start (else it stays empty).
//
// Searches are advanced a step at a time by walker_path_search's shared queue, never run to the
// end at once. The walker is held weakly: a search whose walker is gone or has left the scene
// cancels itself on its next step. All on the main thread.
#include <QList>
#include <QPointer>
#include <QVector3D>
#include <array>
#include <memory>

class walker_probe;

class walker_detour {
public:
  static constexpr float CELL = 0.7f;
  static constexpr int LIMIT = 10;
  static constexpr int SIDE = 2 * LIMIT + 1;
  static constexpr int MAX_SEARCH_EXPANSIONS = 320;
  static constexpr float ACCEPTANCE_MARGIN = 0.7f;
  static constexpr float GROUND_NORMAL_MIN = 0.7f;
  static constexpr float WALL_NORMAL_MIN = 0.65f;
  struct offset {
    int x, z;
  };
  static const std::array<offset, 8> NEIGHBORS;

  // A search from the walker's current position toward `target`, not yet queued (see
  // walker_path_search::request_path).
  walker_detour(walker_probe& walker, const QVector3D& target);

  // One expansion (see the class comment). Does nothing once finished.
  void step();
  // Ends the search with an empty path; the queue drops it when it comes round.
  void cancel();

  bool finished() const { return finished_; }
  const QList<QVector3D>& path() const { return path_; }
  QVector3D start() const { return start_; }
  QVector3D target() const { return target_; }
  int expansions() const { return expansions_; }
  // Cell coordinates (x, z) of the cells in the order they were expanded (for tests and tuning).
  const QList<offset>& expanded() const { return expanded_; }

private:
  struct cell {
    QVector3D point;
    float cost = -1.0f;  // < 0: not reached
    int parent = -1;
    bool closed = false;
    bool open = false;
  };
  static int index_of(int x, int z) { return (x + LIMIT) * SIDE + (z + LIMIT); }
  static offset coords_of(int index) { return {index / SIDE - LIMIT, index % SIDE - LIMIT}; }
  static float flat_distance(const QVector3D& a, const QVector3D& b);
  void finish();
  bool walker_alive() const;

  QPointer<QObject> owner_;
  walker_probe* walker_;
  QVector3D target_;
  QVector3D start_;
  std::array<cell, SIDE * SIDE> cells_;
  QList<int> frontier_;
  int best_ = 0;
  float best_distance_ = 0;
  float initial_ = 0;
  int expansions_ = 0;
  bool finished_ = false;
  QList<QVector3D> path_;
  QList<offset> expanded_;
};
