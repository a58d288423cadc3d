"""Points against the polygons of the comuni: which comune a point lies in,
and how far a point lies from a comune's area. Positions are decimal
degrees (longitude, latitude as GeoJSON writes them); distances are
kilometres on a local plane, close enough at the scale of a comune.
"""

import collections
import math

KM_PER_DEGREE = 111.195
CELL_DEGREES = 0.1


def km_between(lat1, lon1, lat2, lon2):
    phi1, phi2 = math.radians(lat1), math.radians(lat2)
    dphi, dlambda = phi2 - phi1, math.radians(lon2 - lon1)
    h = math.sin(dphi / 2) ** 2 + math.cos(phi1) * math.cos(phi2) * math.sin(dlambda / 2) ** 2
    return 2 * 6371.0 * math.asin(math.sqrt(h))


def in_ring(lon, lat, ring):
    """Even-odd crossing test of one ring."""
    inside = False
    x1, y1 = ring[-1][0], ring[-1][1]
    for point in ring:
        x2, y2 = point[0], point[1]
        if (y1 > lat) != (y2 > lat) and lon < x1 + (lat - y1) * (x2 - x1) / (y2 - y1):
            inside = not inside
        x1, y1 = x2, y2
    return inside


def in_polygon(lon, lat, polygon):
    """A polygon is its outer ring and its holes: inside the outer ring and
    in none of the holes."""
    if not in_ring(lon, lat, polygon[0]):
        return False
    return not any(in_ring(lon, lat, hole) for hole in polygon[1:])


def km_to_ring(lon, lat, ring):
    scale = math.cos(math.radians(lat))
    px, py = lon * scale, lat
    best = float("inf")
    x1, y1 = ring[-1][0] * scale, ring[-1][1]
    for point in ring:
        x2, y2 = point[0] * scale, point[1]
        dx, dy = x2 - x1, y2 - y1
        length = dx * dx + dy * dy
        t = 0.0 if length == 0 else max(0.0, min(1.0, ((px - x1) * dx + (py - y1) * dy) / length))
        cx, cy = x1 + t * dx, y1 + t * dy
        best = min(best, (px - cx) ** 2 + (py - cy) ** 2)
        x1, y1 = x2, y2
    return math.sqrt(best) * KM_PER_DEGREE


class Area:
    """The polygons of one comune (or of the predecessors that make it up)."""

    def __init__(self, code, polygons):
        self.code = code
        self.polygons = polygons
        lons = [p[0] for polygon in polygons for p in polygon[0]]
        lats = [p[1] for polygon in polygons for p in polygon[0]]
        self.box = (min(lons), min(lats), max(lons), max(lats))

    def contains(self, lat, lon):
        west, south, east, north = self.box
        if not (west <= lon <= east and south <= lat <= north):
            return False
        return any(in_polygon(lon, lat, polygon) for polygon in self.polygons)

    def km_outside(self, lat, lon):
        """0 inside; else the distance to the nearest edge."""
        if self.contains(lat, lon):
            return 0.0
        return min(km_to_ring(lon, lat, polygon[0]) for polygon in self.polygons)


class AreaIndex:
    """Areas by the grid cells their boxes cover, to test a point against
    the few that can hold it."""

    def __init__(self, areas):
        self.cells = collections.defaultdict(list)
        for area in areas:
            west, south, east, north = area.box
            for i in range(int(math.floor(west / CELL_DEGREES)), int(math.floor(east / CELL_DEGREES)) + 1):
                for j in range(int(math.floor(south / CELL_DEGREES)), int(math.floor(north / CELL_DEGREES)) + 1):
                    self.cells[(i, j)].append(area)

    def area_at(self, lat, lon):
        """The area holding the point, or None (at sea, abroad). Areas do
        not overlap; the lowest code wins on a shared edge."""
        cell = (int(math.floor(lon / CELL_DEGREES)), int(math.floor(lat / CELL_DEGREES)))
        holding = [a for a in self.cells.get(cell, []) if a.contains(lat, lon)]
        return min(holding, key=lambda a: a.code) if holding else None
