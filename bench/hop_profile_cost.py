#!/usr/bin/python3
"""What hop-profile and the baselines cost a sensor network to run, as a
protocol: the rounds of neighbour broadcasts and the ids a node sends, from
the neighbourhood sizes of generated networks (10,000 nodes, 3 holes, the
degrees given). hop-profile sends, in four broadcasts: its id; its
neighbour list; the nodes it first reached at two hops, with its
neighbours' lists relayed (for the links among a node's second sphere);
and eight numbers (its seven spread values and its neighbours' mean
degree). two-hop and degree send their
neighbour list or id, and then need the network's mean, which no local
exchange gives."""
import argparse
import sys

import numpy as np
import scipy.sparse as sparse

sys.path.insert(0, "build/src/python")
import tarvolen  # noqa: E402


def spheres(network):
    edges = np.asarray(network.edges()).reshape(-1, 2)
    n = len(network)
    links = sparse.csr_matrix((np.ones(len(edges)), (edges[:, 0], edges[:, 1])), shape=(n, n))
    links = ((links + links.T) > 0).astype(np.float32).tocsr()
    step = (links + sparse.identity(n, format="csr")).astype(bool).astype(np.float32)
    reached, sizes = sparse.identity(n, format="csr", dtype=np.float32), []
    for _ in range(2):
        reached = (reached @ step).astype(bool).astype(np.float32)
        sizes.append(np.asarray(reached.sum(axis=1)).ravel() - 1)
    degree = sizes[0]
    relayed = links @ degree
    return degree, sizes[1] - sizes[0], relayed


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--degrees", default="6,10,18,30")
    parser.add_argument("--nodes", type=int, default=10000)
    parser.add_argument("--seed", type=int, default=7)
    args = parser.parse_args()
    print("| degree | measured | hop-profile ids (of them relayed lists) | two-hop ids | degree ids |")
    print("|---|---|---|---|---|")
    for target in (float(d) for d in args.degrees.split(",")):
        side = round((args.nodes * np.pi * 18 * 18 / target) ** 0.5)
        network, _ = tarvolen.generate(nodes=args.nodes, width=side, height=side, holes=3, seed=args.seed)
        degree, second, relayed = spheres(network)
        ours = 1 + degree + second + relayed
        print(f"| {target:g} | {network.average_degree:.1f} | {ours.mean():.0f} ({relayed.mean():.0f}) | "
              f"{(1 + degree).mean():.0f} | 1 |")


if __name__ == "__main__":
    main()
