"""The six backdrop photographs behind the building, and the design backdrop.

Each scene is a function of (width, height, seed) returning an RGB uint8
array. Positions are fractions of the picture and lengths are pixels of a
1080-line picture times s = height / 1080, so a scene renders at any size
(the design backdrop is the night city at 733 x 550).
"""

from backdrop_city import city_night, harbour_dusk
from backdrop_land import mountains_dawn, sea_sunset, starry_hills
from backdrop_town import snowy_town

# in the order of the data files tenbo0.jpg .. tenbo5.jpg
SCENES = [city_night, harbour_dusk, mountains_dawn, sea_sunset, snowy_town, starry_hills]
