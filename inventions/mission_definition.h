#pragma once
// One guided mission of the catalogue (a row of invention_engine::MISSIONS).
#include <QString>
#include <QVariantMap>

struct mission_definition {
  QString id;     // unique; "" only in the empty definition that lookups of unknown ids give
  QString title;  // shown in lists, cards and headings
  QString kind;   // the invention kind the mission is solved with
  double seconds = 0.0;  // model seconds a test of the mission runs
  QString brief;         // the problem statement
  // Values the mission imposes: written over the player's values in every test and every
  // opening of the studio; their editors are locked.
  QVariantMap fixed;
  // Suggested starting values, applied over the defaults when the mission starts.
  QVariantMap starter;
  // The test runs for the duration the player enters instead of `seconds`.
  bool choose_duration = false;

  bool is_empty() const { return id.isEmpty(); }
};
