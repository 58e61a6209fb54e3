#pragma once
// guest_identity_store: where the free AI allowance's guest token is kept between runs. The
// token is a bearer credential: stores keep it out of logs and away from other users, and never
// show it. Both operations may answer before they return or later, on the main loop.
#include <QString>
#include <functional>

class guest_identity_store {
 public:
  virtual ~guest_identity_store() = default;
  // Reads the kept token ("" when there is none or it cannot be read), then calls `done`.
  virtual void load(std::function<void(const QString& token)> done) = 0;
  // Keeps `token` in place of any earlier one, then calls `done` with whether it is kept.
  virtual void save(const QString& token, std::function<void(bool saved)> done) = 0;
};
