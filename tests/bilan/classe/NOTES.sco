Notes de la réunion de parents du 12 décembre : penser aux cahiers.
