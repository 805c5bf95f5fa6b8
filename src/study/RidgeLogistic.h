#pragma once

#include "sweep/SweepStop.h"

#include <cstddef>
#include <vector>

// The rows of a logistic regression, read in blocks of a fixed order: every
// sum over them is made block by block, each block's rows in order, and the
// blocks' sums added in block order, so that it does not depend on how many
// threads read the blocks.
class LogisticRows {
public:
    virtual ~LogisticRows() = default;
    virtual std::size_t Columns() const = 0;
    virtual std::size_t Blocks() const = 0;
    // Block `block`'s rows: `columns` gets their values, one row after
    // another (Columns() a row), `outcomes` one 0 or 1 a row.
    virtual void Block(std::size_t block, std::vector<double>& columns, std::vector<double>& outcomes) const = 0;
};

// A column's mean and standard deviation over every row; a column whose
// deviation is nothing beside its mean gets the scale 1.
struct ColumnScale {
    double Mean = 0.0;
    double Scale = 1.0;
};

// Throws SweepStopped once `stop` is requested: the rows are read a block
// at a time, and the blocks not yet begun are skipped.
std::vector<ColumnScale> ColumnScales(const LogisticRows& rows, int threads, const SweepStop* stop = nullptr);

struct RidgeLogisticFit {
    // On the columns as the rows give them: the standardisation folded back.
    double Intercept = 0.0;
    std::vector<double> Weights;
    int Iterations = 0;  // Newton steps taken
    bool Converged = false;
};

// Newton's method stops once no standardised weight (nor the intercept) moves by more than this,
inline constexpr double RidgeLogisticTolerance = 1e-9;
// or after this many steps.
inline constexpr int MostRidgeLogisticSteps = 100;

// The logistic regression of the outcomes on the columns, standardised by
// ColumnScales: it maximises Σ [y·η − ln(1 + e^η)] − ridge/2 · Σ w² with
// η = b + Σ w·(x − mean) / scale, the intercept b not penalised, by Newton's
// method (each step a Cholesky solve, halved while it lowers the objective).
// The same rows give the same fit, bit for bit, whatever `threads` (0: as
// many as the machine has). Throws std::invalid_argument for a ridge that
// is not positive and finite or for no rows; std::runtime_error when a
// step's equations cannot be solved; SweepStopped once `stop` is
// requested, within the pass over the rows that is under way.
RidgeLogisticFit FitRidgeLogistic(const LogisticRows& rows, double ridge, int threads,
                                  const SweepStop* stop = nullptr);

// Solves A·x = b in place for a symmetric positive definite A of n × n
// (row-major, only its lower triangle read) by its Cholesky factor.
// Throws std::runtime_error when A is not positive definite.
void CholeskySolve(std::vector<double> a, std::vector<double>& b);
