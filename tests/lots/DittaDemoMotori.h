#pragma once
// The demo company on a SQLite file (parameter false) or, when the test
// server is there, on PostgreSQL (true): the lot statements must give the
// same answers on both engines.
#include <gtest/gtest.h>

#include "services/DittaProva.h"

namespace prova {

class DittaDemoMotori : public DittaProva, public ::testing::WithParamInterface<bool> {
 protected:
  DittaDemoMotori() {
    motore_ = GetParam() ? Motore::Server : Motore::SQLite;
    demo_ = true;
  }
};

}  // namespace prova
