# Draws a landscape as an SVG panorama that wraps round, 360 by 180 degrees. Used by scripts/sample-media.
#   sky     three colours, from the zenith to the horizon     land   the farthest and the nearest ridge
#   sun     its colour, longitude and height in degrees       with   any of: stars aurora clouds snow pines dunes city lake
#   seed    picks the shapes                                  eye    0 or 1: near things shift for the right eye
function between(low, high) { return low + (high - low) * rand() }

function channel(colour, i) {
  return 16 * index(HEX, substr(colour, 2 * i - 1, 1)) + index(HEX, substr(colour, 2 * i, 1)) - 17
}

function mix(from, to, share,   i, out) {
  for (i = 1; i <= 3; i++) out = out sprintf("%02x", channel(from, i) * (1 - share) + channel(to, i) * share)
  return out
}

function stop(offset, colour, opacity) {
  return sprintf("<stop offset='%g' stop-color='#%s' stop-opacity='%g'/>", offset, colour, opacity)
}

function gradient(id, top, bottom, stops) {
  printf "<linearGradient id='%s' gradientUnits='userSpaceOnUse' x2='0' y1='%g' y2='%g'>%s</linearGradient>\n",
    id, top, bottom, stops
}

function ellipse(x, y, rx, ry, fill, opacity) {
  printf "<ellipse cx='%.1f' cy='%.1f' rx='%.1f' ry='%.1f' fill='%s' opacity='%.2f'/>\n", x, y, rx, ry, fill, opacity
}

# Whole numbers of waves, so that the two ends of the panorama meet.
function ridge(x, layer,   octave, wave, sum) {
  for (octave = 0; octave < (with ~ /dunes/ ? 2 : 6); octave++) {
    wave = sin(PI * int((9 + layer) * 2.1 ^ octave) * x / W + phase[layer, octave])
    sum += (with ~ /dunes/ ? wave * wave * 0.7 : 1 - (wave < 0 ? -wave : wave)) / 2.2 ^ octave
  }
  return HORIZON - (lake ? 0 : 25 - 42 * layer) - sum * (lake ? 125 - 30 * layer : 115 - 17 * layer)
}

function drawSky(   i, x, y) {
  gradient("sky", 380, HORIZON - 60, stop(0, skies[1], 1) stop(0.6, skies[2], 1) stop(1, skies[3], 1))
  printf "<radialGradient id='glow'>%s</radialGradient>\n", stop(0, suns[1], 0.8) stop(0.3, suns[1], 0.3) stop(1, suns[1], 0)
  printf "<radialGradient id='cloud'>%s</radialGradient>\n", stop(0, mix(suns[1], "ffffff", 0.5), 1) stop(1, skies[3], 0)
  printf "<rect width='%d' height='%d' fill='url(#sky)'/>\n", W, H
  for (i = 0; with ~ /stars/ && i < 1500; i++) ellipse(between(0, W), between(150, 800), 1.2, 1.2, "#fff", rand())
  if (with ~ /aurora/) {
    print "<linearGradient id='aurora' x2='0'  y2='1'>" stop(0, "8a4dff", 0) stop(0.85, "3dffb0", 0.6) stop(1, "3dffb0", 0)
    print "</linearGradient>"
    for (x = 0; x < W; x += 3) {
      y = 500 + 45 * sin(14 * PI * x / W) + 20 * sin(38 * PI * x / W)
      printf "<rect x='%d' y='%.1f' width='9' height='220' fill='url(#aurora)' opacity='%.2f'/>\n", x, y, between(0.2, 0.5)
    }
  }
  x = W / 2 + suns[2] * W / 360
  y = HORIZON - suns[3] * H / 180
  ellipse(x, y, 380, 300, "url(#glow)", with ~ /stars/ ? 0.35 : 1)
  ellipse(x, y, with ~ /stars/ ? 22 : 40, with ~ /stars/ ? 22 : 40, "#" mix(suns[1], "ffffff", 0.6), 1)
  for (i = 0; with ~ /clouds/ && i < 160; i++)
    ellipse(between(200, W - 200), between(420, 760), between(60, 200), between(6, 16), "url(#cloud)", between(0.2, 0.6))
}

function drawPines(layer, colour,   x, y, size, tier) {
  for (x = 0; x < W; x += between(2, 9 * layer)) {
    size = between(4, 8) * layer
    for (tier = 0; tier < 3; tier++) {
      y = ridge(x, layer) + 3 - tier * size * 0.4
      printf "<path d='M%.1f %.1f l%.1f %.1f l%.1f %.1fz' fill='#%s'/>\n", x - size * (0.4 - tier * 0.09), y,
        size * (0.4 - tier * 0.09), -size * 0.8, size * (0.4 - tier * 0.09), size * 0.8, colour
    }
  }
}

function drawTowers(layer, colour,   x, width, top, column, row) {
  for (x = 0; x < W; x += width + between(0, 10)) {
    width = between(22, 48)
    top = HORIZON - between(0.4, 1) * between(0.4, 1) * (290 - 55 * layer)
    printf "<path d='M%d %d V%d h%d V%dz' fill='#%s'/><path fill='#ffd98a' opacity='.8' d='M0 0", x, H, top, width, H, colour
    for (column = x + 4; layer > 0 && column < x + width - 5; column += 6)
      for (row = top + 6; row < HORIZON - 4; row += 8) if (rand() < 0.25) printf "M%d %dh3v4h-3z", column, row
    print "'/>"
  }
}

function drawLayer(layer,   octave, colour, x) {
  colour = mix(lands[1], lands[2], layer / (layers - 1))
  printf "<g transform='translate(%d)'>\n", -eye * 3 * layer
  if (with ~ /city/) {
    drawTowers(layer, colour)
  } else {
    for (octave = 0; octave < 6; octave++) phase[layer, octave] = between(0, PI)
    gradient("land" layer, HORIZON - 210 + (lake ? 45 : 65) * layer, HORIZON + (lake ? 0 : 50 * layer),
      stop(0, with ~ /snow/ && layer < 2 ? "ffffff" : colour, 1) stop(0.45, colour, 1) \
      stop(1, layer == layers - 1 ? colour : mix(colour, skies[3], 0.4), 1))
    printf "<path fill='url(#land%d)' d='M0 %d", layer, H
    for (x = 0; x <= W + 15; x += 3) printf "L%d %.1f", x, ridge(x, layer)
    printf "V%dz'/>\n", H
    if (with ~ /pines/ && layer >= 2) drawPines(layer, colour)
  }
  print "</g>"
}

function drawLake(   i, y) {
  printf "<clipPath id='water'><rect y='%d' width='%d' height='%d'/></clipPath>\n", HORIZON, W, H
  printf "<g clip-path='url(#water)'><use href='#scene' transform='translate(0 %d) scale(1 -1)'/></g>\n", 2 * HORIZON
  gradient("depth", HORIZON, HORIZON + 420, stop(0, skies[2], 0.3) stop(1, mix(skies[1], "000000", 0.4), 1))
  printf "<rect y='%d' width='%d' height='%d' fill='url(#depth)'/>\n", HORIZON, W, H
  for (i = 0; i < 1400; i++) {
    y = 300 * rand() * rand()
    ellipse(between(0, W), HORIZON + y, between(8, 30) + y / 6, 0.7 + y / 250, "#" skies[3], between(0.05, 0.3))
  }
}

BEGIN {
  HEX = "0123456789abcdef"; PI = 3.14159265; W = 3600; H = 1800; HORIZON = 900
  split(sky, skies); split(land, lands); split(sun, suns); srand(seed)
  lake = with ~ /lake/
  layers = lake ? 4 : 5
  printf "<svg xmlns='http://www.w3.org/2000/svg' width='2880' height='1440' viewBox='0 0 %d %d'><g id='scene'>\n", W, H
  drawSky()
  for (layer = 0; layer < layers; layer++) drawLayer(layer)
  print "</g>"
  if (lake) drawLake()
  print "</svg>"
}
