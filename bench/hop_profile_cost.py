#!/usr/bin/python3
"""What hop-profile and the baselines cost a sensor network to run, as a
protocol: the rounds of neighbour broadcasts and the ids a node sends, from
the neighbourhood sizes of generated networks (10,000 nodes, 3 holes, the
degrees given). hop-profile sends, in five broadcasts: its id; its
neighbour list; the nodes it first reached at two hops, with its
neighbours' lists relayed (for the links among a node's second sphere);
the lists of its second sphere, relayed again (for the links among a
neighbour's third sphere), but only where a neighbour's neighbours' mean
degree is at most 14, where the third sphere is searched; and ten numbers
(its nine spread values and its neighbours' mean degree). two-hop and degree send their
neighbour list or id, and then need the network's mean, which no local
exchange gives."""
import argparse
import sys

import numpy as np
import scipy.sparse as sparse

sys.path.insert(0, "build/src/python")
import tarvolen  # noqa: E402

# Where hop-profile searches a node's third sphere: its neighbours' mean degree at most this.
THIRD_SPHERE_MOST_DENSITY = 14.0


def spheres(network):
    edges = np.asarray(network.edges()).reshape(-1, 2)
    n = len(network)
    links = sparse.csr_matrix((np.ones(len(edges)), (edges[:, 0], edges[:, 1])), shape=(n, n))
    links = ((links + links.T) > 0).astype(np.float32).tocsr()
    step = (links + sparse.identity(n, format="csr")).astype(bool).astype(np.float32)
    reached, balls = sparse.identity(n, format="csr", dtype=np.float32), []
    for _ in range(2):
        reached = (reached @ step).astype(bool).astype(np.float32).tocsr()
        balls.append(reached)
    sizes = [np.asarray(ball.sum(axis=1)).ravel() - 1 for ball in balls]
    degree = sizes[0]
    relayed = links @ degree
    # The third sphere's round: a node relays its second sphere's lists
    # when one of its neighbours searches its third sphere.
    density = np.divide(relayed, degree, out=np.zeros(n), where=degree > 0)
    searching = (density <= THIRD_SPHERE_MOST_DENSITY).astype(np.float32)
    asked = (links @ searching) > 0
    second = (balls[1] - balls[0]).tocsr()
    relayed_again = np.where(asked, second @ degree, 0.0)
    return degree, sizes[1] - sizes[0], relayed, relayed_again


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--degrees", default="6,10,18,30")
    parser.add_argument("--nodes", type=int, default=10000)
    parser.add_argument("--seed", type=int, default=7)
    args = parser.parse_args()
    print("| degree | measured | hop-profile ids (of them relayed lists; of those, the third sphere's) "
          "| two-hop ids | degree ids |")
    print("|---|---|---|---|---|")
    for target in (float(d) for d in args.degrees.split(",")):
        side = round((args.nodes * np.pi * 18 * 18 / target) ** 0.5)
        network, _ = tarvolen.generate(nodes=args.nodes, width=side, height=side, holes=3, seed=args.seed)
        degree, second, relayed, again = spheres(network)
        ours = 1 + degree + second + relayed + again
        print(f"| {target:g} | {network.average_degree:.1f} | {ours.mean():.0f} "
              f"({(relayed + again).mean():.0f}; {again.mean():.0f}) | "
              f"{(1 + degree).mean():.0f} | 1 |")


if __name__ == "__main__":
    main()
