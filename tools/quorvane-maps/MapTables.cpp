// The eleven playable maps: who hides where on each picture, the gestures, the group rewards, the ambient streams
// and emitters. Positions are pixels of the 2400 x 1600 picture (Art/Maps/<Map>), from its top-left corner.

#include "tools/quorvane-maps/MapTable.h"

namespace QuorvaneMaps
{

namespace
{

// One character per entry, its two clue texts on the lines below.
// clang-format off

const std::vector<std::string> c_Gulls = {"Gull_Up", "Gull_Down"};
// Each sprite becomes a template of the same stream. MapTables() copies these lists into the maps
// at its first call, so that call must come after this file's constants are initialised; any call
// from main on is late enough.
const std::vector<std::string> c_Clouds = {"Cloud_00", "Cloud_01", "Cloud_02"};
// A clip path has no file extension. The lint builds its catalogue paths the same way and hands
// the allowed extensions over separately.
const std::vector<std::string> c_GullCries = {"Sound/Objectives/GabianMan"};

// At 100 pixels per unit the picture is 24 units wide, so the default speed of 0.3 takes a cloud
// across in 80 seconds. With a spawn every 30 seconds, two or three are over the picture at a
// time.
Flow Clouds(double y, double speed = 0.3)
{
    // The values fill Flow by position: name, sprites, height, speed, seconds between spawns,
    // scale. A field inserted in the middle of Flow would shift them, and the numbers would still
    // compile.
    return {"Clouds", c_Clouds, y, speed, 30, 0.8};
}
// Gulls cross faster than clouds: 24 units at 1.4 take about 17 seconds, with a new one every 11
// seconds. A negative speed turns the stream round.
Flow Gulls(double y, double speed = 1.4)
{
    return {"Gulls", c_Gulls, y, speed, 11, 0.45};
}

// This is the one map with the tutorial flag, and the smallest table, with four characters. Its
// group has two members, the fewest CheckTables accepts.
MapTable Basilique()
{
    MapTable m;
    m.name = "Basilique";
    m.tutorial = true;
    // Fields go by position: name, sprite, x, y, group, priority, flip, the two place texts,
    // reveal picture. Honorine at 813, 786 stands 3.87 units left of the picture's centre and 0.14
    // above it. She and Fernand form group 1 with priorities 0 and 1, while Baptistin and Lili
    // have group 0, which means none.
    m.characters = {
        {"Honorine", "Woman_02", 813, 786, 1, 0, false,
         {"On the green hill, left of the church.",
          "Sur la colline verte, à gauche de l'église."},
         ""},
        {"Fernand", "Man_04", 1518, 770, 1, 1, true,
         {"On the hill, right of the church, among the bushes.",
          "Sur la colline, à droite de l'église, parmi les buissons."},
         ""},
        {"Baptistin", "Man_08", 536, 893, 0, 0, false,
         {"In the old town, on the left, in front of the first houses.",
          "Dans la vieille ville, à gauche, devant les premières maisons."},
         "Balloons"},
        {"Lili", "Woman_10", 1964, 1450, 0, 0, true,
         {"Down in the lowest street, on the right.",
          "Tout en bas, dans la dernière rue, à droite."},
         ""},
    };
    m.gestures = {{"Flower", 1250, 1450}};
    // The first number is the group and has to match the one its characters carry. A group without
    // a reward, or a reward without at least two characters, stops the generator.
    m.rewards = {{1, "Cake", 1089, 560}};
    // CheckTables does not look at streams or emitters, so a wrong sprite or clip name in these
    // two lists is not among the faults it reports.
    m.flows = {Gulls(300), Clouds(200)};
    m.emitters = {{"GullCries", c_GullCries, 1200, 300, 0.4, 10}};
    return m;
}

MapTable Calanques()
{
    MapTable m;
    m.name = "Calanques";
    // Group 1 is Gabian, Bastian and Zephir. Titou has a picture of the same family but stays out,
    // because membership comes from the group number and not from the sprite.
    m.characters = {
        {"Paulette", "Woman_04", 1071, 1450, 0, 0, false,
         {"On the pebble beach at the far end of the cove.",
          "Sur la plage de galets, au fond de la calanque."},
         ""},
        {"Gaston", "Man_05", 1393, 1450, 0, 0, true,
         {"On the beach too, on the right, taking pictures.",
          "Sur la plage aussi, à droite, en pleine photo."},
         ""},
        {"Titou", "GabianMan_03", 536, 348, 0, 0, false,
         {"High on the left cliff, under the pines.",
          "Tout en haut de la falaise de gauche, sous les pins."},
         ""},
        {"Gabian", "GabianMan_00", 714, 616, 1, 0, false,
         {"On a ledge of the left cliff, above the water.",
          "Sur une corniche de la falaise de gauche, au-dessus de l'eau."},
         ""},
        {"Bastian", "GabianMan_01", 2107, 589, 1, 1, true,
         {"On the right cliff, between the green bushes.",
          "Sur la falaise de droite, entre les buissons verts."},
         ""},
        {"Zephir", "GabianMan_02", 1143, 1223, 1, 2, false,
         {"Paddling on the water, near the beach.",
          "Il pagaie sur l'eau, près de la plage."},
         ""},
        {"Fanfan", "Man_00", 1446, 1054, 0, 0, true,
         {"Aboard the red motor boat.",
          "À bord du bateau à moteur rouge."},
         "Balloons"},
    };
    m.gestures = {{"Fire", 1589, 1450}, {"Bin", 857, 1450}};
    // Found rewards come in two kinds: this chest belongs to the whole group, while Fanfan's
    // balloons are his own reveal. A character with a reveal must keep group 0, or CheckTables
    // reports it.
    m.rewards = {{1, "Chest", 1214, 1430}};
    // The minus sign sends these gulls from right to left, across the 24 units in 16 seconds. The
    // clouds drift the other way and need 96 seconds at 0.25.
    m.flows = {Gulls(350, -1.5), Clouds(250, 0.25)};
    m.emitters = {{"GullCries", c_GullCries, 1200, 500, 0.5, 8}};
    return m;
}

MapTable BrellacStreet()
{
    MapTable m;
    m.name = "BrellacStreet";
    // Priorities order the group's members in the bar and restart at 0 on each map: Dede 0,
    // Josette 1, Mathis 2. For characters without a group the value stays 0.
    m.characters = {
        {"Odette", "Woman_01", 589, 1250, 0, 0, false,
         {"On the left pavement, by the little tree.",
          "Sur le trottoir de gauche, près du petit arbre."},
         ""},
        {"Raoul", "Man_03", 839, 929, 0, 0, false,
         {"Far down the left pavement, near the street lamp.",
          "Loin sur le trottoir de gauche, près du réverbère."},
         ""},
        {"Nina", "Woman_06", 1964, 1429, 0, 0, true,
         {"On the right pavement, under the shop awnings.",
          "Sur le trottoir de droite, sous les stores des boutiques."},
         ""},
        {"Dede", "Man_06", 1607, 929, 1, 0, true,
         {"On the right pavement, by the far street lamp.",
          "Sur le trottoir de droite, près du réverbère du fond."},
         ""},
        {"Josette", "Woman_12", 446, 1450, 1, 1, false,
         {"At the bottom left, in front of the striped awning.",
          "En bas à gauche, devant le store rayé."},
         ""},
        {"Mathis", "Man_11", 2107, 1450, 1, 2, true,
         {"At the bottom right, under the street lamp.",
          "En bas à droite, sous le réverbère."},
         ""},
        {"Tonin", "Man_01", 1714, 1071, 0, 0, true,
         {"In front of the shop with the green and white awning.",
          "Devant la boutique au store vert et blanc."},
         "Gift"},
    };
    // A kind may appear on several maps, as Bus does here and at the airport. Its clue pages are
    // written once per kind, so their wording has to suit every place where the kind is used.
    m.gestures = {{"GreenBin", 750, 1143}, {"Bike", 1893, 1250}, {"Bus", 1071, 857}};
    m.rewards = {{1, "Gift", 1250, 804}};
    // At 0.2 a cloud takes 120 seconds to cross, so about four are over the street at a time.
    // Raising the speed thins the sky unless the spawn interval shrinks too.
    m.flows = {Clouds(150, 0.2), Gulls(280)};
    // The inner braces are a list, so an emitter can be given more clips without a second entry.
    // The last two numbers are the volume and the seconds of silence between clips.
    m.emitters = {{"Traffic", {"Sound/EcoCitizenGestures/Car"}, 1200, 1300, 0.4, 9},
                  {"Trams", {"Sound/EcoCitizenGestures/Bus"}, 1200, 800, 0.3, 14}};
    return m;
}

MapTable PanierStreet()
{
    MapTable m;
    m.name = "PanierStreet";
    // Minou has the picture Other_01, as Pagnol has in the studio. Role and look page are found by
    // sprite, so both characters read the same there and the place clue has to tell them apart.
    m.characters = {
        {"Marinette", "Woman_08", 1000, 1071, 0, 0, false,
         {"Halfway up the steps, on the left.",
          "À mi-hauteur des marches, à gauche."},
         ""},
        {"Pascal", "Man_09", 536, 1250, 0, 0, false,
         {"On the left pavement, below the green door.",
          "Sur le trottoir de gauche, sous la porte verte."},
         ""},
        {"Yvette", "Woman_05", 1893, 1250, 0, 0, true,
         {"On the right pavement, by the red door.",
          "Sur le trottoir de droite, près de la porte rouge."},
         ""},
        {"Aldo", "Man_13", 1250, 768, 1, 0, false,
         {"At the top of the steps, under the flags.",
          "En haut des marches, sous les fanions."},
         ""},
        {"Nour", "Woman_03", 1429, 1429, 1, 1, true,
         {"Low on the steps, on the right.",
          "En bas des marches, à droite."},
         ""},
        {"Minou", "Other_01", 821, 929, 1, 2, false,
         {"Next to a flower pot, on the left of the steps.",
          "À côté d'un pot de fleurs, à gauche des marches."},
         ""},
        {"Felix", "Man_10", 1786, 1000, 0, 0, true,
         {"On the right, near the flower pot halfway up.",
          "À droite, près du pot de fleurs à mi-hauteur."},
         "Balloons"},
    };
    m.gestures = {{"YellowBin", 268, 1450}, {"Water", 2150, 1450}, {"Citizenship", 1161, 1286}};
    m.rewards = {{1, "Medal", 1196, 679}};
    m.flows = {Clouds(150, 0.25), Gulls(330, 1.3)};
    // The fountain stands 46 pixels right of and 50 above the Water gesture and plays the clip of
    // that name. Moving the gesture does not move the sound, so the two positions have to be
    // changed together.
    m.emitters = {{"GullCries", c_GullCries, 1200, 400, 0.4, 10},
                  {"Fountain", {"Sound/EcoCitizenGestures/Water"}, 2196, 1400, 0.3, 7}};
    return m;
}

MapTable VieuxPort()
{
    MapTable m;
    m.name = "VieuxPort";
    // Group 1 mixes picture families: Mario and Loulou are GabianMan sprites, Pitchoun a Dolphin
    // one. The checks ask for a known look and a reward, not for matching pictures.
    m.characters = {
        {"Fanny", "Woman_07", 536, 652, 0, 0, false,
         {"On the far quay, in front of the houses on the left.",
          "Sur le quai du fond, devant les maisons à gauche."},
         ""},
        {"Cesar", "Man_00", 1232, 768, 0, 0, true,
         {"On the first pontoon, between the sailing boats.",
          "Sur le premier ponton, entre les voiliers."},
         ""},
        {"Panisse", "Man_08", 143, 1107, 0, 0, false,
         {"On the left quay, by a street lamp.",
          "Sur le quai de gauche, près d'un réverbère."},
         ""},
        {"Norine", "Woman_00", 2150, 1450, 0, 0, true,
         {"On the right quay, at the bottom.",
          "Sur le quai de droite, tout en bas."},
         ""},
        {"Mario", "GabianMan_00", 857, 973, 1, 0, false,
         {"On the second pontoon, on the left.",
          "Sur le deuxième ponton, à gauche."},
         ""},
        {"Loulou", "GabianMan_01", 1750, 1170, 1, 1, true,
         {"On the third pontoon, on the right.",
          "Sur le troisième ponton, à droite."},
         ""},
        {"Pitchoun", "Dolphin_01", 1143, 1450, 1, 2, false,
         {"Swimming in the harbour, below the last pontoon.",
          "Il nage dans le port, sous le dernier ponton."},
         ""},
        {"Titin", "Man_13", 1875, 652, 0, 0, true,
         {"On the far quay, below the church on the hill.",
          "Sur le quai du fond, sous l'église de la colline."},
         "Gift"},
    };
    m.gestures = {{"GrayBin", 2150, 1000}, {"Recycling", 179, 1450}};
    m.rewards = {{1, "Chest", 1464, 1286}};
    m.flows = {Gulls(300), Clouds(180)};
    // Emitter names are free labels within a map: "GullCries" returns on several maps, each time
    // with its own position, volume and wait.
    m.emitters = {{"GullCries", c_GullCries, 1200, 300, 0.5, 8},
                  {"Harbour", {"Sound/EcoCitizenGestures/Water"}, 1200, 1400, 0.3, 9}};
    return m;
}

MapTable Airport()
{
    MapTable m;
    m.name = "Airport";
    // With nine characters this is the fullest table. Cassandre, Victor and Jules make up the
    // group, and the six others are found singly, Momo with a reveal of his own.
    m.characters = {
        {"Cassandre", "Woman_09", 482, 795, 1, 0, false,
         {"By the red plane, in front of the terminal.",
          "Près de l'avion rouge, devant l'aérogare."},
         ""},
        {"Victor", "Man_03", 1286, 786, 1, 1, true,
         {"By the blue plane on the apron.",
          "Près de l'avion bleu, sur le tarmac."},
         ""},
        {"Jules", "Man_12", 1804, 1277, 1, 2, false,
         {"Under the wing of the green plane, on the runway.",
          "Sous l'aile de l'avion vert, sur la piste."},
         ""},
        {"Margaux", "Woman_01", 232, 598, 0, 0, false,
         {"At the left end of the terminal.",
          "Au bout gauche de l'aérogare."},
         ""},
        {"Rosalie", "BirdMan_03", 2000, 973, 0, 0, true,
         {"On the grass, near the windsock.",
          "Sur l'herbe, près de la manche à air."},
         ""},
        {"Bip", "Other_00", 1929, 598, 0, 0, false,
         {"At the foot of the control tower.",
          "Au pied de la tour de contrôle."},
         ""},
        {"Hugo", "Man_02", 536, 1450, 0, 0, false,
         {"On the grass at the bottom left.",
          "Sur l'herbe, en bas à gauche."},
         ""},
        {"Lucie", "Woman_11", 2054, 1450, 0, 0, true,
         {"On the grass at the bottom right.",
          "Sur l'herbe, en bas à droite."},
         ""},
        {"Momo", "Man_07", 357, 1036, 0, 0, false,
         {"On the grass between the apron and the runway, on the left.",
          "Sur l'herbe entre le tarmac et la piste, à gauche."},
         "Balloons"},
    };
    m.gestures = {{"Bus", 1571, 804}, {"ElectricCar", 1071, 1054}};
    m.rewards = {{1, "Trophy", 1536, 991}};
    // Planes have a single template and the highest speed of all streams: 24 units at 2.5 take
    // under 10 seconds. One comes every 25 seconds, which leaves the sky without a plane for about
    // 15.
    m.flows = {{"Planes", {"Plane"}, 200, 2.5, 25, 0.7}, Clouds(260)};
    // The emitter's name need not match its clip: the announcements play the Subway gesture sound
    // and the engines the ElectricCar one. Replacing either clip changes the gesture's sound as
    // well.
    m.emitters = {{"Announcements", {"Sound/EcoCitizenGestures/Subway"}, 900, 500, 0.4, 12},
                  {"Engines", {"Sound/EcoCitizenGestures/ElectricCar"}, 1500, 1200, 0.4, 9}};
    return m;
}

MapTable IfCastle()
{
    MapTable m;
    m.name = "IfCastle";
    // Morrel, Jacopo and Luigi form the group. Each place clue names something painted at the
    // character's position, such as the sailing boat or the ferry, so moving a character means
    // rewriting both languages of its text.
    m.characters = {
        {"Edmond", "Man_12", 1196, 929, 0, 0, false,
         {"In front of the castle's door.",
          "Devant la porte du château."},
         ""},
        {"Mercedes", "Woman_07", 1607, 1071, 0, 0, true,
         {"On the island, right of the castle.",
          "Sur l'île, à droite du château."},
         ""},
        {"Faria", "Man_04", 750, 1071, 0, 0, false,
         {"Among the trees on the left of the island.",
          "Parmi les arbres, à gauche de l'île."},
         ""},
        {"Morrel", "Man_00", 420, 1277, 1, 0, false,
         {"Aboard the sailing boat on the left.",
          "À bord du voilier, à gauche."},
         ""},
        {"Jacopo", "GabianMan_01", 1946, 1250, 1, 1, true,
         {"Aboard the white ferry.",
          "À bord du ferry blanc."},
         ""},
        {"Luigi", "Dolphin_00", 1339, 1450, 1, 2, false,
         {"In the sea, right of the little fishing boat.",
          "Dans la mer, à droite du petit bateau de pêche."},
         ""},
        {"Haidee", "Woman_12", 357, 839, 0, 0, false,
         {"On the rock in the sea, on the left.",
          "Sur le rocher dans la mer, à gauche."},
         "Balloons"},
    };
    m.gestures = {{"Solar", 2054, 768}, {"Harvest", 1000, 1143}};
    m.rewards = {{1, "Trophy", 1143, 732}};
    // Boats pass at 1450, the height of Luigi's feet, and take 40 seconds to cross at 0.6. With
    // one every 28 seconds, one or two are in view. The gulls fly against them because of the
    // negative speed.
    m.flows = {
        {"Boats", {"Boat_Sail", "Boat_Fishing", "Boat_Motor"}, 1450, 0.6, 28, 0.6}, Gulls(450, -1.4), Clouds(250)};
    m.emitters = {{"GullCries", c_GullCries, 1200, 500, 0.5, 8}};
    return m;
}

MapTable Studio()
{
    MapTable m;
    m.name = "Studio";
    // Names are compared whole, so Fernandel here and Fernand on the first map do not clash, nor
    // do Gaby and Gabian. An exact repeat on any two maps does.
    m.characters = {
        {"Marcel", "Man_09", 357, 1250, 0, 0, false,
         {"Behind the film camera.",
          "Derrière la caméra."},
         ""},
        {"Raimu", "Man_06", 1196, 1250, 0, 0, false,
         {"In the spotlight, in the middle of the stage.",
          "Sous le projecteur, au milieu de la scène."},
         ""},
        {"Orane", "Woman_12", 1893, 1411, 0, 0, true,
         {"Next to the director's chair.",
          "À côté du fauteuil du réalisateur."},
         ""},
        {"Fernandel", "BirdMan_00", 214, 1000, 1, 0, false,
         {"Hiding at the foot of the left curtain.",
          "Caché au pied du rideau de gauche."},
         ""},
        {"Arletty", "Woman_06", 2150, 1036, 1, 1, true,
         {"At the foot of the right curtain.",
          "Au pied du rideau de droite."},
         ""},
        {"Pagnol", "Other_01", 804, 1036, 1, 2, false,
         {"At the back of the stage, below the painted sea.",
          "Au fond de la scène, sous la mer peinte."},
         ""},
        {"Gaby", "Woman_03", 1804, 1450, 0, 0, true,
         {"By the clapperboard, at the front of the stage.",
          "Près du clap, à l'avant de la scène."},
         "Balloons"},
    };
    m.gestures = {{"Bulb", 1429, 1107}, {"Recycling", 1000, 1450}};
    m.rewards = {{1, "Medal", 1179, 839}};
    // These boats are slower and smaller than on the other maps: 60 seconds for the width at 0.4,
    // drawn at scale 0.4. The height of 760 puts them near the middle of the picture instead of at
    // its bottom.
    m.flows = {Clouds(300, 0.3), {"Boats", {"Boat_Sail"}, 760, 0.4, 40, 0.4}};
    // The sound sits 150 pixels above Marcel's feet at the same x of 357, so it belongs to the
    // camera he stands behind. Six seconds is the shortest wait of any emitter.
    m.emitters = {{"Projector", {"Sound/Feedbacks/ActionInProgress"}, 357, 1100, 0.3, 6}};
    return m;
}

MapTable Mucem()
{
    MapTable m;
    m.name = "Mucem";
    // Coco, Tucano and Sage form the group, all three with BirdMan pictures. Ulysse's reveal is a
    // Gift and so is the group's reward; the two are checked separately and may be equal.
    m.characters = {
        {"Zoe", "Woman_04", 804, 1098, 0, 0, false,
         {"On the seafront, between the first palm trees.",
          "Sur le front de mer, entre les premiers palmiers."},
         ""},
        {"Anselme", "Man_05", 982, 696, 0, 0, false,
         {"On the footbridge between the fort and the museum.",
          "Sur la passerelle entre le fort et le musée."},
         ""},
        {"Ines", "Woman_01", 1696, 1036, 0, 0, true,
         {"At the foot of the museum.",
          "Au pied du musée."},
         ""},
        {"Coco", "BirdMan_00", 268, 946, 1, 0, false,
         {"On the fort's terrace, on the left.",
          "Sur la terrasse du fort, à gauche."},
         ""},
        {"Tucano", "BirdMan_01", 1964, 420, 1, 1, true,
         {"On the roof of the museum.",
          "Sur le toit du musée."},
         ""},
        {"Sage", "BirdMan_02", 446, 607, 1, 2, false,
         {"On top of the fort's tallest tower.",
          "Au sommet de la plus haute tour du fort."},
         ""},
        {"Ulysse", "Man_02", 2143, 1098, 0, 0, true,
         {"On the seafront, at the far right.",
          "Sur le front de mer, tout à droite."},
         "Gift"},
    };
    m.gestures = {{"Bike", 1250, 1098}, {"Poo", 679, 1107}, {"Water", 1786, 1098}};
    m.rewards = {{1, "Gift", 1607, 1250}};
    // The boats go from right to left, 40 seconds for the width with one every 30 seconds, while
    // gulls and clouds go from left to right.
    m.flows = {{"Boats", {"Boat_Sail", "Boat_Motor", "Boat_Ferry"}, 1400, -0.6, 30, 0.6}, Gulls(300), Clouds(200)};
    m.emitters = {{"GullCries", c_GullCries, 1200, 400, 0.5, 8}};
    return m;
}

MapTable Submarine()
{
    MapTable m;
    m.name = "Submarine";
    // The three Dolphin pictures are the group. Jacques is the one character of the game whose
    // reveal is a Chest; on other maps that picture serves as a group reward.
    m.characters = {
        {"Nemo", "Other_02", 1000, 571, 0, 0, false,
         {"On the deck of the submarine, by the hatch.",
          "Sur le pont du sous-marin, près du kiosque."},
         ""},
        {"Pinchou", "Other_03", 1161, 1450, 0, 0, false,
         {"On the sand, between the corals.",
          "Sur le sable, entre les coraux."},
         ""},
        {"Flipou", "Dolphin_00", 446, 625, 1, 0, false,
         {"Among the orange fish, on the left.",
          "Parmi les poissons orange, à gauche."},
         ""},
        {"Marin", "Dolphin_01", 2054, 857, 1, 1, true,
         {"In the light of the submarine's lamp.",
          "Dans la lumière du phare du sous-marin."},
         ""},
        {"Lila", "Dolphin_02", 1518, 1161, 1, 2, false,
         {"Near the blue and pink fish, above the seaweed.",
          "Près des poissons bleu et rose, au-dessus des algues."},
         ""},
        {"Jacques", "Man_00", 2107, 1286, 0, 0, true,
         {"On the big rock on the right.",
          "Sur le gros rocher de droite."},
         "Chest"},
    };
    m.gestures = {{"Bin", 357, 1304}, {"Citizenship", 1607, 1450}};
    m.rewards = {{1, "Medal", 714, 1464}};
    // Two streams at different heights run in opposite directions. The upper fish cross in about
    // 27 seconds with one every 8, so three or four are visible; the deep ones need about 34
    // seconds with one every 12, so about three are.
    m.flows = {{"Fish", {"Fish_00", "Fish_01", "Fish_02"}, 400, 0.9, 8, 0.5},
               {"DeepFish", {"Fish_00", "Fish_02"}, 1100, -0.7, 12, 0.4}};
    // The position 1200, 800 is the exact centre of the picture, which is the world's origin.
    m.emitters = {{"Sonar", {"Sound/Objectives/Dolphin"}, 1200, 800, 0.4, 9}};
    return m;
}

MapTable VallonDesAuffes()
{
    MapTable m;
    m.name = "VallonDesAuffes";
    // Baptiste, Manon and Gustave form the group, each aboard a painted boat. Baptiste and the
    // first map's Baptistin are different names to the duplicate check.
    m.characters = {
        {"Toinette", "Woman_08", 268, 991, 0, 0, false,
         {"On the left quay, under the café parasols.",
          "Sur le quai de gauche, sous les parasols du café."},
         ""},
        {"Achille", "Man_01", 1964, 991, 0, 0, true,
         {"On the right quay, at the restaurant tables.",
          "Sur le quai de droite, aux tables du restaurant."},
         ""},
        {"Romeo", "Man_06", 1179, 464, 0, 0, false,
         {"Up on the bridge, between the lamps.",
          "En haut sur le pont, entre les lampadaires."},
         ""},
        {"Baptiste", "GabianMan_00", 938, 1143, 1, 0, false,
         {"Aboard the little green boat.",
          "À bord du petit bateau vert."},
         ""},
        {"Manon", "Woman_05", 1196, 1277, 1, 1, true,
         {"Aboard the white boat, in the middle of the harbour.",
          "À bord du bateau blanc, au milieu du port."},
         ""},
        {"Gustave", "GabianMan_04", 1402, 1420, 1, 2, false,
         {"Aboard the purple boat.",
          "À bord du bateau violet."},
         ""},
        {"Rosette", "Woman_00", 321, 536, 0, 0, false,
         {"High up among the houses on the left.",
          "Tout en haut, parmi les maisons de gauche."},
         "Balloons"},
    };
    // Both gestures stand at 991, level with Toinette on the left quay and Achille on the right
    // one.
    m.gestures = {{"Poo", 2150, 991}, {"Bulb", 536, 991}};
    m.rewards = {{1, "Cake", 1875, 1286}};
    // This is the map's one stream: boats 80 pixels above the lower edge, 48 seconds for the width
    // at 0.5, with a new one every 35 seconds.
    m.flows = {{"Boats", {"Boat_Fishing", "Boat_Motor"}, 1520, 0.5, 35, 0.5}};
    m.emitters = {{"Harbour", {"Sound/EcoCitizenGestures/Water"}, 1200, 1200, 0.3, 9}};
    return m;
}

// clang-format on

} // namespace

// The tables are built at the first call and kept until the program ends, so references into them
// stay valid and the scene pass and the text pass read the same data.
const std::vector<MapTable>& MapTables()
{
    // A new map needs its function called in this list, or it gets neither a scene file nor texts.
    // The order here is also the order of the scene files and of the blocks in the text section.
    static const std::vector<MapTable> maps = {Basilique(), Calanques(), BrellacStreet(),  PanierStreet(),
                                               VieuxPort(), Airport(),   IfCastle(),       Studio(),
                                               Mucem(),     Submarine(), VallonDesAuffes()};
    return maps;
}

} // namespace QuorvaneMaps
